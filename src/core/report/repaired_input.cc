/*
 * Writes the repaired input: the store's components, the added components, a blank line, then
 * every dependence. Any list line whose last name ends in a carriage return ends in CR LF, so
 * reading it back keeps that byte.
 */
#include "core/report/repaired_input.h"

#include "core/report/echo.h"
#include "core/report/text_sink.h"

namespace fdp {
namespace {

// The line end after a list whose last name is `last`.
std::string_view line_end_after(std::string_view last) {
  return !last.empty() && last.back() == '\r' ? "\r\n" : "\n";
}

// `ids` must not be empty, since back() on an empty span is undefined.
std::string_view last_name(const Dependence& store, std::span<const NameId> ids) {
  return store.names().name(ids.back());
}

}  // namespace

void write_repaired_input(std::ostream& stream, const Dependence& store, const Repair& repair) {
  TextSink out(stream);
  const ListStore& components = store.components();
  for (std::size_t c = 0; c < components.size(); ++c) {
    write_ids(out, store.names(), components[c]);
    out << line_end_after(last_name(store, components[c]));
  }
  for (const std::vector<NameId>& added : repair.added) {
    write_ids(out, store.names(), added);
    out << line_end_after(last_name(store, added));
  }
  out << '\n';
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    write_dependence(out, store, i);
    out << line_end_after(last_name(store, store.right_sides()[i]));
  }
}

}  // namespace fdp
