/*
 * Builds LintInput's per-name fact bits in one pass over the name table and holds the text helpers
 * the checks' messages share. The constructor fills facts_ with one byte per NameId and ORs them
 * all into all_facts_, so each any_ query answers for the whole input with one bit test. The
 * costlier substring searches run only on names in which may_hold_marks finds a lead byte. quoted,
 * times and add_warning format and append warnings for the checks.
 */
#include "core/lint/lint_input.h"

#include <algorithm>
#include <array>

namespace fdp {
namespace {

// Byte cap for names shown in messages; shown_length may stop earlier so that no UTF-8 sequence is
// cut.
constexpr std::size_t kQuotedBytes = 40;

bool all_blank_bytes(std::string_view name) {
  return std::all_of(name.begin(), name.end(), is_blank_byte);
}

// Appends `byte` as a message shows it; for example byte 0x1b becomes \x1b, high nibble first
// (0x1b >> 4 is 1, 0x1b & 0xf is b).
void append_escaped(std::string& out, char byte) {
  constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                         '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  const auto code = static_cast<unsigned char>(byte);
  if (byte == '\t') {
    out += "\\t";
  } else if (byte == '\r') {
    out += "\\r";
  } else if (code < 0x20 || code == 0x7f) {
    out += "\\x";
    out += kHex[code >> 4U];
    out += kHex[code & 0xfU];
  } else {
    out += byte;
  }
}

// The length of at most kQuotedBytes of `name` that does not end inside a
// UTF-8 sequence.
std::size_t shown_length(std::string_view name) {
  if (name.size() <= kQuotedBytes) {
    return name.size();
  }
  std::size_t end = kQuotedBytes;
  // While the byte at the cut is a continuation byte (10xxxxxx), the cut moves back to that
  // sequence's lead and drops the partial character: a 3-byte character at bytes 39 to 41 gives
  // length 39.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0U) == 0x80U) {
    --end;
  }
  return end;
}

// The arrows of textbooks and PDFs: U+2192, U+27F6, U+21D2 and "=>".
constexpr std::array<std::string_view, 4> kOtherArrows = {"\xe2\x86\x92", "\xe2\x9f\xb6",
                                                          "\xe2\x87\x92", "=>"};

// Whether `name` holds a byte that a mark the facts look for begins with:
// "->", a parenthesis, a brace, "=" or one of kOtherArrows. A name without
// one has none of those facts, which spares the searches on the names of a
// clean input.
bool may_hold_marks(std::string_view name) {
  // Lookup table built at compile time from each mark's first byte, including the first byte of
  // each other arrow, so a name costs one table lookup per byte.
  static constexpr std::array<bool, 256> kLeads = [] {
    std::array<bool, 256> leads{};
    for (const char lead : std::string_view("-(){}=")) {
      leads[static_cast<unsigned char>(lead)] = true;
    }
    for (const std::string_view arrow : kOtherArrows) {
      leads[static_cast<unsigned char>(arrow.front())] = true;
    }
    return leads;
  }();
  return std::any_of(name.begin(), name.end(),
                     [](char byte) { return kLeads[static_cast<unsigned char>(byte)]; });
}

}  // namespace

// The arrows are tried in kOtherArrows order, so the one returned is the first in that list that
// occurs, not the earliest in the name.
std::string_view other_arrow_of(std::string_view name) {
  for (const std::string_view arrow : kOtherArrows) {
    if (name.find(arrow) != std::string_view::npos) {
      return arrow;
    }
  }
  return {};
}

// The four notation bits are set independently, so a name can have several: "R=(A" gets both
// parenthesis and equals.
std::uint8_t LintInput::notation_facts(std::string_view name) {
  std::uint8_t facts = 0;
  if (name.find_first_of("()") != std::string_view::npos) {
    facts |= kParenthesis;
  }
  if (name.find_first_of("{}") != std::string_view::npos) {
    facts |= kBrace;
  }
  if (name.find('=') != std::string_view::npos) {
    facts |= kEquals;
  }
  if (!other_arrow_of(name).empty()) {
    facts |= kOtherArrow;
  }
  return facts;
}

LintInput::LintInput(const Dependence& store, const InputLines& lines)
    : store_(store), lines_(lines), facts_(store.names().size(), 0) {
  // The ids run up to facts_.size(), the name table's size, so every name gets its byte.
  for (NameId id = 0; id < facts_.size(); ++id) {
    const std::string_view name = store.names().name(id);
    std::uint8_t facts = 0;
    // The "->" and notation searches run only when a lead byte is present; otherwise those bits
    // stay 0.
    if (may_hold_marks(name)) {
      if (name.find("->") != std::string_view::npos) {
        facts |= kArrow;
      }
      facts |= notation_facts(name);
    }
    // A name whose first or last byte is blank is kSpaces when every byte is blank and kPadded
    // otherwise; a name never gets both, and the empty name gets neither.
    if (!name.empty() && (is_blank_byte(name.front()) || is_blank_byte(name.back()))) {
      facts |= all_blank_bytes(name) ? kSpaces : kPadded;
    }
    facts_[id] = facts;
    // all_facts_ collects the union of every name's bits.
    all_facts_ |= facts;
  }
}

bool LintInput::spaces_only_dependence(std::size_t i) const {
  const auto left = store_.left_sides()[i];
  // A line of only blanks reads as a left side of one all-blank name with no "->", so all three
  // conditions must hold.
  return left.size() == 1 && is_spaces(left.front()) && arrowless(i);
}

std::string quoted(std::string_view name) {
  const std::size_t shown = shown_length(name);
  std::string out = "'";
  for (const char byte : name.substr(0, shown)) {
    append_escaped(out, byte);
  }
  // The closing quote becomes "...'" only when bytes were cut.
  out += shown < name.size() ? "...'" : "'";
  return out;
}

std::string times(std::size_t count) {
  // A count of 2 gives "twice", any other its digits, so 3 gives "3 times".
  return count == 2 ? "twice" : std::to_string(count) + " times";
}

void add_warning(std::vector<Warning>& warnings, WarningKind kind, std::size_t line,
                 std::string message, std::size_t last_line) {
  warnings.push_back({line, last_line == 0 ? line : last_line, kind, std::move(message)});
}

}  // namespace fdp
