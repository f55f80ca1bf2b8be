#pragma once

// What the linter's checks read: the store, where its lists stood in the
// input, and a few facts about each distinct name, found in one pass over
// the name table (so a check whose names do not occur skips the lists). Also
// the small text helpers the messages share.
//
// Cost: one byte a distinct name, and one look at each name's bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/input/input_reader.h"
#include "core/lint/warning.h"
#include "core/store/dependence.h"

namespace fdp {

class LintInput {
 public:
  // Both must outlive this; `lines` must come from reading `store`.
  LintInput(const Dependence& store, const InputLines& lines);

  [[nodiscard]] const Dependence& store() const { return store_; }
  [[nodiscard]] const InputLines& lines() const { return lines_; }

  // Whether the name holds "->".
  [[nodiscard]] bool has_arrow(NameId id) const { return (facts_[id] & kArrow) != 0; }
  // Whether the name is not empty and made only of spaces and tabs.
  [[nodiscard]] bool is_spaces(NameId id) const { return (facts_[id] & kSpaces) != 0; }
  // Whether the name begins or ends with a space or tab and holds something else.
  [[nodiscard]] bool is_padded(NameId id) const { return (facts_[id] & kPadded) != 0; }
  // Whether the name holds "(" or ")"; "{" or "}"; "=".
  [[nodiscard]] bool has_parenthesis(NameId id) const { return (facts_[id] & kParenthesis) != 0; }
  [[nodiscard]] bool has_brace(NameId id) const { return (facts_[id] & kBrace) != 0; }
  [[nodiscard]] bool has_equals(NameId id) const { return (facts_[id] & kEquals) != 0; }
  // Whether the name holds an arrow other than "->" (other_arrow_of).
  [[nodiscard]] bool has_other_arrow(NameId id) const { return (facts_[id] & kOtherArrow) != 0; }
  // Whether some name has that fact.
  [[nodiscard]] bool any_arrow() const { return (all_facts_ & kArrow) != 0; }
  [[nodiscard]] bool any_padded() const { return (all_facts_ & kPadded) != 0; }
  [[nodiscard]] bool any_notation() const {
    return (all_facts_ & (kParenthesis | kBrace | kEquals | kOtherArrow)) != 0;
  }
  // Whether the name holds a character that textbooks write but the input
  // syntax does not know: parentheses, braces, "=" or another arrow.
  [[nodiscard]] bool has_notation(NameId id) const {
    return (facts_[id] & (kParenthesis | kBrace | kEquals | kOtherArrow)) != 0;
  }
  // The id of the empty name, when the input holds it.
  [[nodiscard]] std::optional<NameId> empty_name() const { return store_.names().find({}); }

  // Whether dependence `i`'s line holds no "->"; at once on the inputs
  // whose every line holds one.
  [[nodiscard]] bool arrowless(std::size_t i) const {
    return !lines_.arrowless.empty() &&
           std::binary_search(lines_.arrowless.begin(), lines_.arrowless.end(), i);
  }
  // Whether dependence `i`'s line holds only spaces or tabs.
  [[nodiscard]] bool spaces_only_dependence(std::size_t i) const;

 private:
  static constexpr std::uint8_t kArrow = 1;
  static constexpr std::uint8_t kSpaces = 2;
  static constexpr std::uint8_t kPadded = 4;
  static constexpr std::uint8_t kParenthesis = 8;
  static constexpr std::uint8_t kBrace = 16;
  static constexpr std::uint8_t kEquals = 32;
  static constexpr std::uint8_t kOtherArrow = 64;

  // The facts of parentheses, braces, "=" and other arrows.
  static std::uint8_t notation_facts(std::string_view name);

  const Dependence& store_;
  const InputLines& lines_;
  std::vector<std::uint8_t> facts_;
  std::uint8_t all_facts_ = 0;
};

// Which list of a line a check looks at. The left side of a dependence line
// without "->" is the whole line.
enum class Part : std::uint8_t { kComponent, kLeft, kWholeLeft, kRight };

// Calls `find(ids, part)`, which returns std::optional<std::string>, on each
// list of each line in line order: a component, else the left side and, when
// that finds nothing and the line holds "->", the right side. Each message
// found becomes a warning of `kind` on its line.
template <typename Find>
void for_each_line(const LintInput& input, WarningKind kind, std::vector<Warning>& warnings,
                   Find&& find);

// The first arrow other than "->" that `name` holds ("→", "⟶", "⇒", "=>"),
// or "" when it holds none.
std::string_view other_arrow_of(std::string_view name);

// Whether `byte` is a space or a tab.
inline bool is_blank_byte(char byte) { return byte == ' ' || byte == '\t'; }

// `name` in single quotes for a message: a tab as \t, a carriage return as
// \r, other control bytes as \xHH; past 40 bytes cut, with "...".
std::string quoted(std::string_view name);

// "twice", or "N times".
std::string times(std::size_t count);

// Appends a warning on `line` (to `last_line`, when it covers a run).
void add_warning(std::vector<Warning>& warnings, WarningKind kind, std::size_t line,
                 std::string message, std::size_t last_line = 0);

template <typename Find>
void for_each_line(const LintInput& input, WarningKind kind, std::vector<Warning>& warnings,
                   Find&& find) {
  const Dependence& store = input.store();
  for (std::size_t c = 0; c < store.components().size(); ++c) {
    if (auto message = find(store.components()[c], Part::kComponent)) {
      add_warning(warnings, kind, input.lines().components.line_of(c), std::move(*message));
    }
  }
  const auto& arrowless_ones = input.lines().arrowless;
  auto next_arrowless = arrowless_ones.begin();
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    const bool arrowless = next_arrowless != arrowless_ones.end() && *next_arrowless == i;
    next_arrowless += arrowless ? 1 : 0;
    auto message = find(store.left_sides()[i], arrowless ? Part::kWholeLeft : Part::kLeft);
    if (!message && !arrowless) {
      message = find(store.right_sides()[i], Part::kRight);
    }
    if (message) {
      add_warning(warnings, kind, input.lines().dependences.line_of(i), std::move(*message));
    }
  }
}

}  // namespace fdp
