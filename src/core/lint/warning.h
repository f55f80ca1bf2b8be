#pragma once

// One warning about a likely mistake in an input: the line it points at, a
// stable kind name and the message, computed by the linter (lint.h) so that
// every writer (the text on standard error, a JSON document, a page) only
// writes these fields.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fdp {

// The kinds, in the order warnings of one line are listed.
enum class WarningKind : std::uint8_t {
  kArrowInComponent,
  kSpacesOnlyLine,
  kDependencyWithoutArrow,
  kEmptyName,
  kPaddedName,
  kArrowInRightSide,
  kRepeatedName,
  kRightNameInNoComponent,
  kNoBlankLine,
  kByteOrderMark,
  kRelationNotation,
  kSetNotation,
  kDependencyNotation,
  kJoinedNames,
  kLeftNameInNoComponent,
  kWholeRelationComponent,
  kRepeatedDependency,
  // Not the linter's: a reference run ignores an input's dependencies.
  kIgnoredDependencies,
};

struct Warning {
  // The line it points at, counted from 1 over every line of the input.
  std::size_t line = 0;
  // The last line it speaks of: `line` itself, or the end of a run of lines
  // one warning covers (kArrowInComponent).
  std::size_t last_line = 0;
  WarningKind kind = WarningKind::kArrowInComponent;
  // What is odd and what it means here, one line without a line end.
  std::string message;
};

// The stable name of `kind`, such as "arrow-in-component".
std::string_view kind_name(WarningKind kind);

}  // namespace fdp
