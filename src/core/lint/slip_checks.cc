// The checks that compare lines with each other: a name that is several
// names run together, a left-side name that stands nowhere else, a
// component that is the whole relation.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/lint/checks.h"

namespace fdp {
namespace {

using Ids = std::span<const NameId>;

// 1 for each name some component holds, else 0.
std::vector<std::uint8_t> held_names(const Dependence& store) {
  std::vector<std::uint8_t> held(store.names().size(), 0);
  for (std::size_t c = 0; c < store.components().size(); ++c) {
    for (const NameId id : store.components()[c]) {
      held[id] = 1;
    }
  }
  return held;
}

// The bytes of the UTF-8 character that `text` begins with (a stray byte
// alone).
std::size_t character_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = 1;
  if (lead >= 0xf0U) {
    length = 4;
  } else if (lead >= 0xe0U) {
    length = 3;
  } else if (lead >= 0xc0U) {
    length = 2;
  }
  return std::min(length, text.size());
}

// For a name of several characters each of which is a name of the input,
// those names joined by commas, as the user most likely meant them.
std::optional<std::string> as_separate_names(const NameTable& names, std::string_view name) {
  if (name.size() < 2) {
    return std::nullopt;
  }
  std::string meant;
  std::size_t count = 0;
  for (std::string_view rest = name; !rest.empty(); ++count) {
    const std::size_t length = character_length(rest);
    if (!names.find(rest.substr(0, length))) {
      return std::nullopt;
    }
    if (count != 0) {
      meant += ',';
    }
    meant.append(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  if (count < 2) {
    return std::nullopt;
  }
  return meant;
}

// The names that no component holds and that read as several names run
// together, each with the names meant; found once, by name.
class JoinedNames {
 public:
  JoinedNames(const Dependence& store, const std::vector<std::uint8_t>& held)
      : names_(store.names()) {
    for (NameId id = 0; id < names_.size(); ++id) {
      if (held[id] == 0) {
        if (auto meant = as_separate_names(names_, names_.name(id))) {
          meant_.resize(names_.size());
          meant_[id] = std::move(meant);
        }
      }
    }
  }

  [[nodiscard]] bool any() const { return !meant_.empty(); }
  [[nodiscard]] bool is_joined(NameId id) const { return any() && meant_[id].has_value(); }

  std::optional<std::string> find(Ids ids) const {
    for (const NameId id : ids) {
      if (is_joined(id)) {
        return quoted(names_.name(id)) +
               " is one name, which no component holds, though each of its characters is a "
               "name here: to mean those, write " +
               quoted(*meant_[id]);
      }
    }
    return std::nullopt;
  }

 private:
  const NameTable& names_;
  std::vector<std::optional<std::string>> meant_;
};

// How often each name stands in the lists of `store`.
std::vector<std::size_t> occurrences(const Dependence& store) {
  std::vector<std::size_t> count(store.names().size(), 0);
  for (const ListStore* lists : {&store.components(), &store.left_sides(), &store.right_sides()}) {
    for (std::size_t k = 0; k < lists->size(); ++k) {
      for (const NameId id : (*lists)[k]) {
        ++count[id];
      }
    }
  }
  return count;
}

// Whether the left-side name `id` looks like a typo: held by no component,
// standing nowhere else, and not odd for a reason another warning tells.
bool lone_left_name(const LintInput& input, NameId id, const JoinedNames& joined) {
  return !input.store().names().name(id).empty() && !input.is_padded(id) && !input.is_spaces(id) &&
         !input.has_notation(id) && !joined.is_joined(id);
}

}  // namespace

void check_joined_names(const LintInput& input, std::vector<Warning>& warnings) {
  const JoinedNames joined(input.store(), held_names(input.store()));
  if (!joined.any()) {
    return;
  }
  for_each_line(input, WarningKind::kJoinedNames, warnings, [&](Ids ids, Part part) {
    return part == Part::kComponent ? std::nullopt : joined.find(ids);
  });
}

void check_left_names_in_no_component(const LintInput& input, std::vector<Warning>& warnings) {
  const Dependence& store = input.store();
  // Components in a textbook's notation hold misread names: that no
  // component holds a name then says nothing of a typo.
  for (std::size_t c = 0; c < store.components().size(); ++c) {
    if (input.has_notation(store.components()[c].front())) {
      return;
    }
  }
  const std::vector<std::uint8_t> held = held_names(store);
  // The clean case, every left name in a component, in one walk over the
  // names of the left sides.
  const auto lefts = store.left_sides().all_ids();
  if (std::all_of(lefts.begin(), lefts.end(), [&](NameId id) { return held[id] != 0; })) {
    return;
  }
  const auto unheld_left = [&](std::size_t i) {
    const Ids left = store.left_sides()[i];
    return std::any_of(left.begin(), left.end(), [&](NameId id) { return held[id] == 0; });
  };
  std::size_t first = 0;
  while (first < store.dependence_count() && (input.arrowless(first) || !unheld_left(first))) {
    ++first;
  }
  if (first == store.dependence_count()) {
    return;  // the clean case: every left name is in a component
  }
  const JoinedNames joined(store, held);
  const std::vector<std::size_t> count = occurrences(store);
  for (std::size_t i = first; i < store.dependence_count(); ++i) {
    if (input.arrowless(i)) {
      continue;  // the whole line is the left side; dependency-without-arrow tells
    }
    for (const NameId id : store.left_sides()[i]) {
      if (held[id] == 0 && count[id] == 1 && lone_left_name(input, id, joined)) {
        add_warning(warnings, WarningKind::kLeftNameInNoComponent,
                    input.lines().dependences.line_of(i),
                    quoted(store.names().name(id)) +
                        " on the left side is in no component and stands nowhere else in the "
                        "input: a misspelt name?");
        break;
      }
    }
  }
}

void check_whole_relation_components(const LintInput& input, std::vector<Warning>& warnings) {
  const ListStore& components = input.store().components();
  if (components.size() < 2) {
    return;
  }
  // Stamps: a name carries c + 1 once component c has counted it.
  std::vector<std::size_t> stamp(input.store().names().size(), 0);
  std::vector<std::uint8_t> in_union(stamp.size(), 0);
  std::size_t whole = 0;
  std::vector<std::size_t> distinct(components.size(), 0);
  for (std::size_t c = 0; c < components.size(); ++c) {
    for (const NameId id : components[c]) {
      if (stamp[id] != c + 1) {
        stamp[id] = c + 1;
        ++distinct[c];
      }
      whole += in_union[id] == 0 ? 1 : 0;
      in_union[id] = 1;
    }
  }
  // Copies of one list are no relation written out: some component must
  // hold less.
  if (std::all_of(distinct.begin(), distinct.end(), [&](std::size_t n) { return n == whole; })) {
    return;
  }
  for (std::size_t c = 0; c < components.size(); ++c) {
    if (distinct[c] == whole) {
      add_warning(warnings, WarningKind::kWholeRelationComponent,
                  input.lines().components.line_of(c),
                  "component holds every name of every other component: it is the whole "
                  "relation, so every dependency on its names is preserved in it and the join "
                  "is lossless, whatever the other components are");
    }
  }
}

}  // namespace fdp
