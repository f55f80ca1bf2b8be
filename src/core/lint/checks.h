#pragma once

// The linter's checks, one a kind of warning (what each finds and why is in
// lint.h). Each appends to `warnings` in line order, at most one warning a
// line; find_warnings merges them.

#include <vector>

#include "core/lint/lint_input.h"
#include "core/lint/warning.h"

namespace fdp {

// Line shapes (line_checks.cc).
void check_arrow_in_components(const LintInput& input, std::vector<Warning>& warnings);
void check_spaces_only_lines(const LintInput& input, std::vector<Warning>& warnings);
void check_dependencies_without_arrow(const LintInput& input, std::vector<Warning>& warnings);
void check_no_blank_line(const LintInput& input, std::vector<Warning>& warnings);

// Odd names (name_checks.cc).
void check_empty_names(const LintInput& input, std::vector<Warning>& warnings);
void check_padded_names(const LintInput& input, std::vector<Warning>& warnings);
void check_arrow_in_right_sides(const LintInput& input, std::vector<Warning>& warnings);

// Names counted (count_checks.cc).
void check_repeated_names(const LintInput& input, std::vector<Warning>& warnings);
void check_right_names_in_no_component(const LintInput& input, std::vector<Warning>& warnings);

// Notation from textbooks and editors (notation_checks.cc).
void check_byte_order_mark(const LintInput& input, std::vector<Warning>& warnings);
void check_relation_notation(const LintInput& input, std::vector<Warning>& warnings);
void check_set_notation(const LintInput& input, std::vector<Warning>& warnings);
void check_dependency_notation(const LintInput& input, std::vector<Warning>& warnings);

// Lines compared with each other (slip_checks.cc).
void check_joined_names(const LintInput& input, std::vector<Warning>& warnings);
void check_left_names_in_no_component(const LintInput& input, std::vector<Warning>& warnings);
void check_whole_relation_components(const LintInput& input, std::vector<Warning>& warnings);

// A dependency written twice (repeat_checks.cc).
void check_repeated_dependencies(const LintInput& input, std::vector<Warning>& warnings);

}  // namespace fdp
