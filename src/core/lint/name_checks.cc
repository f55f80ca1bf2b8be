/*
 * Three name checks, for empty names, padded names and right sides holding "->", each run through
 * for_each_line with a callback that returns at most one message per list. empty_name_cause picks
 * the wording from where in the list the empty name sits and which Part the list is. PaddedNames
 * maps each padded name to its trimmed twin and, only when a message needs it, finds the line that
 * twin first stands on. Each check returns at once when the input lacks the name or fact it needs.
 */
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/lint/checks.h"

namespace fdp {
namespace {

using Ids = std::span<const NameId>;

// Where the first empty name of `ids` comes from, or nullptr when it has none.
const char* empty_name_cause(Ids ids, NameId empty, Part part) {
  // Only the first empty name of the list is reported, even when it holds several.
  const auto found = std::find(ids.begin(), ids.end(), empty);
  if (found == ids.end()) {
    return nullptr;
  }
  // Components and whole-line left sides run to the end of the line rather than to '->', which
  // decides the trailing-comma wording.
  const bool whole_line = part == Part::kComponent || part == Part::kWholeLeft;
  // A list holding only the empty name gets the empty-side wording: right for a right side, left
  // for any other part.
  if (ids.size() == 1) {
    return part == Part::kRight ? "the empty right side of '->'" : "the empty left side of '->'";
  }
  // For example ",A->B" puts the empty name first on the left side, from a comma at the start of
  // the line; "A->,B" puts it first on the right side, just after '->'.
  if (found == ids.begin()) {
    return part == Part::kRight ? "a comma just after '->'" : "a comma at the start of the line";
  }
  // For example "A,->B" puts the empty name last on a left side, just before '->'; on a component
  // or right side the line ends there.
  if (found + 1 == ids.end()) {
    return whole_line || part == Part::kRight ? "a comma at the end of the line"
                                              : "a comma just before '->'";
  }
  // Otherwise the empty name sits between two neighbours, so it came from two commas in a row.
  return "',,'";
}

// Strips spaces and tabs from both ends; a name of only blanks becomes empty.
std::string_view trimmed(std::string_view name) {
  while (!name.empty() && is_blank_byte(name.front())) {
    name.remove_prefix(1);
  }
  while (!name.empty() && is_blank_byte(name.back())) {
    name.remove_suffix(1);
  }
  return name;
}

const char* blank_byte_name(char byte) { return byte == ' ' ? "a space" : "a tab"; }

// How `name` (padded) is padded: "begins with a space", ...
std::string padding_of(std::string_view name) {
  // Only padded names come here, and those are never empty, so front and back are valid.
  const bool leading = is_blank_byte(name.front());
  const bool trailing = is_blank_byte(name.back());
  std::string text;
  if (leading) {
    text = std::string("begins with ") + blank_byte_name(name.front());
  }
  if (trailing) {
    // For example " A\t" yields "begins with a space and ends with a tab".
    text += std::string(leading ? " and ends with " : "ends with ") + blank_byte_name(name.back());
  }
  return text;
}

// For each padded name whose trimmed form is a name of the input too, that
// name; and the line each name first stands on.
class PaddedNames {
 public:
  // plain_ stays empty unless some padded name has a trimmed twin; it is sized to the whole table
  // at the first match, so any() also tells whether find may be called.
  explicit PaddedNames(const LintInput& input) : input_(input) {
    const NameTable& names = input.store().names();
    for (NameId id = 0; id < names.size(); ++id) {
      if (input.is_padded(id)) {
        // find returns an id only when the trimmed text is itself a name of the input.
        if (const auto plain = names.find(trimmed(names.name(id)))) {
          plain_.resize(names.size());
          plain_[id] = plain;
        }
      }
    }
  }

  [[nodiscard]] bool any() const { return !plain_.empty(); }

  // Indexing plain_ needs any() to be true, since plain_ is empty otherwise; check_padded_names
  // tests it first. The first padded name in the list that has a twin decides the message.
  std::optional<std::string> find(Ids ids) {
    for (const NameId id : ids) {
      if (plain_[id]) {
        return message(id, *plain_[id]);
      }
    }
    return std::nullopt;
  }

 private:
  std::string message(NameId padded, NameId plain) {
    const NameTable& names = input_.store().names();
    return "name " + quoted(names.name(padded)) + " " + padding_of(names.name(padded)) +
           ", so it is not the name " + quoted(names.name(plain)) + " on line " +
           std::to_string(first_line(plain));
  }

  // Filled on first use, by one walk over every list in line order.
  std::size_t first_line(NameId id) {
    // The table is built on the first message only, so inputs with no padded twins never walk the
    // lists; 0 marks a name not seen yet.
    if (first_lines_.empty()) {
      first_lines_.assign(input_.store().names().size(), 0);
      const Dependence& store = input_.store();
      for (std::size_t c = 0; c < store.components().size(); ++c) {
        note(store.components()[c], input_.lines().components.line_of(c));
      }
      for (std::size_t i = 0; i < store.dependence_count(); ++i) {
        note(store.left_sides()[i], input_.lines().dependences.line_of(i));
        note(store.right_sides()[i], input_.lines().dependences.line_of(i));
      }
    }
    return first_lines_[id];
  }

  void note(Ids ids, std::size_t line) {
    for (const NameId id : ids) {
      // Keeps the earliest line, since lists are noted in line order: the components, then each
      // dependence's left side and then its right side.
      first_lines_[id] = first_lines_[id] == 0 ? line : first_lines_[id];
    }
  }

  const LintInput& input_;
  std::vector<std::optional<NameId>> plain_;
  std::vector<std::size_t> first_lines_;
};

}  // namespace

void check_empty_names(const LintInput& input, std::vector<Warning>& warnings) {
  const auto empty = input.empty_name();
  // With no empty name in the table no list can hold one, so the walk is skipped.
  if (!empty) {
    return;
  }
  for_each_line(input, WarningKind::kEmptyName, warnings,
                [&](Ids ids, Part part) -> std::optional<std::string> {
                  if (const char* cause = empty_name_cause(ids, *empty, part)) {
                    return std::string("empty name from ") + cause +
                           ": here it is a name like any other";
                  }
                  return std::nullopt;
                });
}

void check_padded_names(const LintInput& input, std::vector<Warning>& warnings) {
  if (!input.any_padded()) {
    return;
  }
  // any_padded only says that some name is padded; PaddedNames also needs a trimmed twin before
  // any line is walked.
  PaddedNames padded(input);
  if (padded.any()) {
    for_each_line(input, WarningKind::kPaddedName, warnings,
                  [&](Ids ids, Part /*part*/) { return padded.find(ids); });
  }
}

void check_arrow_in_right_sides(const LintInput& input, std::vector<Warning>& warnings) {
  if (!input.any_arrow()) {
    return;
  }
  for_each_line(input, WarningKind::kArrowInRightSide, warnings,
                [&](Ids ids, Part part) -> std::optional<std::string> {
                  // Components and left sides are skipped: the first '->' ends the left side, and
                  // arrow components are reported by arrow-in-component.
                  if (part != Part::kRight) {
                    return std::nullopt;
                  }
                  const auto found = std::find_if(ids.begin(), ids.end(),
                                                  [&](NameId id) { return input.has_arrow(id); });
                  if (found == ids.end()) {
                    return std::nullopt;
                  }
                  return "right side holds '->': only the first '->' divides a line, so " +
                         quoted(input.store().names().name(*found)) + " is one name here";
                });
}

}  // namespace fdp
