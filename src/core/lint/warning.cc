/*
 * Turns each warning kind into the stable name that writers print beside its message; each case
 * returns a string literal, so the returned view stays valid after the call.
 */
#include "core/lint/warning.h"

namespace fdp {

std::string_view kind_name(WarningKind kind) {
  // With no default case, a compiler's unhandled-enumerator warning can flag a kind that is added
  // without a name here.
  switch (kind) {
    case WarningKind::kArrowInComponent:
      return "arrow-in-component";
    case WarningKind::kSpacesOnlyLine:
      return "spaces-only-line";
    case WarningKind::kDependencyWithoutArrow:
      return "dependency-without-arrow";
    case WarningKind::kEmptyName:
      return "empty-name";
    case WarningKind::kPaddedName:
      return "padded-name";
    case WarningKind::kArrowInRightSide:
      return "arrow-in-right-side";
    case WarningKind::kRepeatedName:
      return "repeated-name";
    case WarningKind::kRightNameInNoComponent:
      return "right-name-in-no-component";
    case WarningKind::kNoBlankLine:
      return "no-blank-line";
    case WarningKind::kByteOrderMark:
      return "byte-order-mark";
    case WarningKind::kRelationNotation:
      return "relation-notation";
    case WarningKind::kSetNotation:
      return "set-notation";
    case WarningKind::kDependencyNotation:
      return "dependency-notation";
    case WarningKind::kJoinedNames:
      return "joined-names";
    case WarningKind::kLeftNameInNoComponent:
      return "left-name-in-no-component";
    case WarningKind::kWholeRelationComponent:
      return "whole-relation-component";
    case WarningKind::kRepeatedDependency:
      return "repeated-dependency";
    case WarningKind::kIgnoredDependencies:
      return "ignored-dependencies";
  }
  // Reached only by a value outside the enumerators, such as one cast from an arbitrary byte.
  return "unknown";
}

}  // namespace fdp
