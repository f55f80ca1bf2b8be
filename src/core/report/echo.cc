/*
 * Writes the parsed input back in its own syntax. The stream operators format lists and pairs that
 * are already held as strings. write_ids, write_dependence and write_echo read names straight from
 * the store's id lists through a TextSink. write_report adds the verdict line after the echo.
 */
#include "core/report/echo.h"

#include "core/store/verdict.h"

namespace fdp {
namespace {

// Puts ',' before every name but the first, so n names give n−1 commas and an empty range writes
// nothing. name_of maps each element to what is written; for example {A,B,C} gives "A,B,C".
template <typename Names, typename NameOf>
void write_joined(std::ostream& out, const Names& names, NameOf name_of) {
  bool first = true;
  for (const auto& name : names) {
    if (!first) {
      out << ',';
    }
    out << name_of(name);
    first = false;
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const AttributeList& list) {
  // The lambda returns a reference to each name, so no string is copied on the way to the stream.
  write_joined(out, list, [](const std::string& name) -> const std::string& { return name; });
  return out;
}

std::ostream& operator<<(std::ostream& out, const std::vector<AttributeList>& lists) {
  for (const AttributeList& list : lists) {
    out << list << '\n';
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const std::vector<DependencePair>& pairs) {
  for (const auto& [left, right] : pairs) {
    out << left << "->" << right << '\n';
  }
  return out;
}

void write_ids(TextSink& out, const NameTable& names, std::span<const NameId> ids) {
  out.names(names, ids);
}

void write_dependence(TextSink& out, const Dependence& store, std::size_t i) {
  write_ids(out, store.names(), store.left_sides()[i]);
  out << "->";
  write_ids(out, store.names(), store.right_sides()[i]);
}

void write_echo(std::ostream& stream, const Dependence& store) {
  TextSink out(stream);
  const ListStore& components = store.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    write_ids(out, store.names(), components[i]);
    out << '\n';
  }
  out << '\n';
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    write_dependence(out, store, i);
    out << '\n';
  }
  out << '\n';
}

void write_report(std::ostream& out, const Dependence& store) {
  // Decided before anything is written: should the test run out of memory,
  // the output holds nothing rather than an echo without its verdict.
  const bool preserved = store.check();
  write_echo(out, store);
  out << verdict_text(preserved) << '\n';
}

}  // namespace fdp
