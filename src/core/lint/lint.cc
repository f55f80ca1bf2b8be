/*
 * Runs every lint check once over one shared LintInput, each appending to the same vector, then
 * sorts the result by line and, within a line, by WarningKind, which is the order lint.h promises
 * callers.
 */
#include "core/lint/lint.h"

#include <algorithm>

#include "core/lint/checks.h"
#include "core/lint/lint_input.h"

namespace fdp {

std::vector<Warning> find_warnings(const Dependence& store, const InputLines& lines) {
  // The LintInput constructor scans the name table once, so every check after it shares those
  // per-name facts instead of rescanning the names.
  const LintInput input(store, lines);
  std::vector<Warning> warnings;
  check_arrow_in_components(input, warnings);
  check_spaces_only_lines(input, warnings);
  check_dependencies_without_arrow(input, warnings);
  check_empty_names(input, warnings);
  check_padded_names(input, warnings);
  check_arrow_in_right_sides(input, warnings);
  check_repeated_names(input, warnings);
  check_right_names_in_no_component(input, warnings);
  check_no_blank_line(input, warnings);
  check_byte_order_mark(input, warnings);
  check_relation_notation(input, warnings);
  check_set_notation(input, warnings);
  check_dependency_notation(input, warnings);
  check_joined_names(input, warnings);
  check_left_names_in_no_component(input, warnings);
  check_whole_relation_components(input, warnings);
  check_repeated_dependencies(input, warnings);
  // Each check gives at most one warning a line, so (line, kind) is unique.
  std::sort(warnings.begin(), warnings.end(), [](const Warning& a, const Warning& b) {
    // Ties on line fall back to kind; since (line, kind) is unique, std::sort's instability cannot
    // reorder equal elements.
    return a.line != b.line ? a.line < b.line : a.kind < b.kind;
  });
  return warnings;
}

}  // namespace fdp
