/*
 * Four line-level lint checks, each reading a LintInput and appending to the shared warnings
 * vector through add_warning: components whose names hold "->", lines of only spaces or tabs,
 * dependency lines without "->", and a component block that no blank line closes. The arrow check
 * first asks any_arrow, so an input without "->" skips the walk. It then merges neighbouring
 * flagged components into one warning that spans the run's first to last line. The two
 * arrowless-line checks split those lines between them by spaces_only_dependence, so each such
 * line gets one of their two kinds.
 */
#include <algorithm>
#include <string>

#include "core/lint/checks.h"
#include "core/store/verdict.h"

namespace fdp {
namespace {

// True when any name of component `c` has the "->" fact found once per name by LintInput.
bool component_has_arrow(const LintInput& input, std::size_t c) {
  const auto ids = input.store().components()[c];
  return std::any_of(ids.begin(), ids.end(), [&](NameId id) { return input.has_arrow(id); });
}

// The message for a run of `run` neighbouring arrow components: run 1 adds nothing and uses the
// singular, run 2 adds ", and so does the next line", and run 3 adds ", and so do the next 2
// lines" with plurals.
std::string arrow_run_message(std::size_t run) {
  std::string also;
  if (run == 2) {
    also = ", and so does the next line";
  } else if (run > 2) {
    also = ", and so do the next " + std::to_string(run - 1) + " lines";
  }
  return "component line holds '->'" + also + ": probably " +
         (run == 1 ? "a dependency" : "dependencies") + " written before the blank line; here " +
         (run == 1 ? "it is a component" : "they are components") + ", and '->' is part of a name";
}

}  // namespace

void check_arrow_in_components(const LintInput& input, std::vector<Warning>& warnings) {
  if (!input.any_arrow()) {
    return;
  }
  const std::size_t count = input.store().components().size();
  // The component block has no blank line, so neighbouring components stand
  // on neighbouring lines: a run of them is one warning.
  for (std::size_t c = 0; c < count;) {
    if (!component_has_arrow(input, c)) {
      ++c;
      continue;
    }
    // end stops at the first component without an arrow or at count, so [c, end) is the run; the
    // warning spans line_of(c) to line_of(end - 1).
    std::size_t end = c + 1;
    while (end < count && component_has_arrow(input, end)) {
      ++end;
    }
    add_warning(warnings, WarningKind::kArrowInComponent, input.lines().components.line_of(c),
                arrow_run_message(end - c), input.lines().components.line_of(end - 1));
    // Jumping to end skips the rest of the run, so none of its components starts another warning.
    c = end;
  }
}

void check_spaces_only_lines(const LintInput& input, std::vector<Warning>& warnings) {
  const ListStore& components = input.store().components();
  for (std::size_t c = 0; c < components.size(); ++c) {
    // A component of one name made only of blanks means the whole line was spaces or tabs.
    if (components[c].size() == 1 && input.is_spaces(components[c].front())) {
      add_warning(warnings, WarningKind::kSpacesOnlyLine, input.lines().components.line_of(c),
                  "line holds only spaces or tabs, which is not blank here: it is a component, "
                  "and the components go on");
    }
  }
  // Only arrowless dependence lines can be all blanks, because spaces_only_dependence requires
  // arrowless(i), so only lines().arrowless is walked.
  for (const std::size_t i : input.lines().arrowless) {
    if (input.spaces_only_dependence(i)) {
      add_warning(warnings, WarningKind::kSpacesOnlyLine, input.lines().dependences.line_of(i),
                  "line holds only spaces or tabs, which is not blank here: it is read as a "
                  "dependency whose right side is one empty name");
    }
  }
}

void check_dependencies_without_arrow(const LintInput& input, std::vector<Warning>& warnings) {
  for (const std::size_t i : input.lines().arrowless) {
    // The complement of the spaces-only case above: an arrowless line of only blanks is reported
    // there, any other arrowless line here.
    if (!input.spaces_only_dependence(i)) {
      add_warning(warnings, WarningKind::kDependencyWithoutArrow,
                  input.lines().dependences.line_of(i),
                  "dependency line holds no '->': it reads as if it ended in '->', so its "
                  "right side is one empty name");
    }
  }
}

void check_no_blank_line(const LintInput& input, std::vector<Warning>& warnings) {
  const auto& components = input.lines().components;
  // An empty component block gives no warning; otherwise the warning sits on the last component's
  // line, and verdict_text(true) gives the verdict wording the message names.
  if (components.empty() || input.lines().blank_after_components) {
    return;
  }
  add_warning(warnings, WarningKind::kNoBlankLine, components.line_of(components.size() - 1),
              "no blank line ends the components: every line is a component, so there are no "
              "dependencies and the verdict is " +
                  std::string(verdict_text(true)));
}

}  // namespace fdp
