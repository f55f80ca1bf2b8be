/*
 * Grades an input against a reference store. `grade` builds a fresh store from the input's
 * components and the reference's dependences, each rebuilt from comma-joined text. It combines
 * their line records the same way and measures how the two name sets fit. With lint, it adds the
 * warnings of the input's components alone, plus one warning spanning the input's ignored
 * dependency lines.
 */
#include "core/grade/reference.h"

#include <cstdint>
#include <string>

#include "core/lint/lint.h"

namespace fdp {
namespace {

std::string joined(const NameTable& names, std::span<const NameId> ids) {
  std::string text;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (k != 0) {
      text += ',';
    }
    text += names.name(ids[k]);
  }
  return text;
}

// Adds the components of `from` to `to`. A line is split at every comma and
// a name holds none, so joining the names again gives the line as read.
void copy_components(const Dependence& from, Dependence& to) {
  for (std::size_t c = 0; c < from.components().size(); ++c) {
    to.set_decomposition(joined(from.names(), from.components()[c]));
  }
}

// Adds the dependences of `from` to `to`. A left side holds no "->", so
// "left->right" splits back into the same two sides.
void copy_dependences(const Dependence& from, Dependence& to) {
  for (std::size_t i = 0; i < from.dependence_count(); ++i) {
    to.set_dependence(joined(from.names(), from.left_sides()[i]) + "->" +
                      joined(from.names(), from.right_sides()[i]));
  }
}

ReferenceFit fit_of(std::string_view path, const NameTable& reference, const Dependence& input) {
  ReferenceFit fit;
  fit.path = path;
  const NameTable& names = input.names();
  // held[id] is 1 for input names in some component; a name that appears only in a dependence
  // stays 0.
  std::vector<std::uint8_t> held(names.size(), 0);
  for (std::size_t c = 0; c < input.components().size(); ++c) {
    for (const NameId id : input.components()[c]) {
      held[id] = 1;
    }
  }
  for (NameId id = 0; id < reference.size(); ++id) {
    const auto found = names.find(reference.name(id));
    // A reference name counts as missing when the input never named it, or named it only outside
    // components.
    if (!found || held[*found] == 0) {
      fit.missing_names.emplace_back(reference.name(id));
    }
  }
  for (NameId id = 0; id < names.size(); ++id) {
    // Extra names are those some component holds that the reference never names.
    if (held[id] != 0 && !reference.find(names.name(id))) {
      fit.extra_names.emplace_back(names.name(id));
    }
  }
  return fit;
}

// The warnings about the components of `input` alone.
std::vector<Warning> component_warnings(const Dependence& input, const InputLines& lines) {
  // This store holds components only, so no dependence line can draw a warning.
  Dependence components;
  copy_components(input, components);
  InputLines component_lines;
  component_lines.components = lines.components;
  component_lines.blank_after_components = true;
  return find_warnings(components, component_lines);
}

}  // namespace

std::string fit_text(const ReferenceFit& fit) {
  if (fit.exact()) {
    return "exact";
  }
  const auto list = [](const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
      text += (k == 0 ? "" : ",") + names[k];
    }
    return text;
  };
  std::string text;
  if (!fit.missing_names.empty()) {
    text = "missing: " + list(fit.missing_names);
  }
  if (!fit.extra_names.empty()) {
    // The "; " separator appears only when a missing part came first.
    text += (text.empty() ? "extra: " : "; extra: ") + list(fit.extra_names);
  }
  return text;
}

std::vector<Warning> Reference::own_warnings() const { return find_warnings(store_, lines_); }

Graded Reference::grade(const Dependence& input, const InputLines& lines, bool lint) const {
  Graded graded;
  copy_components(input, graded.store);
  copy_dependences(store_, graded.store);
  graded.lines.components = lines.components;
  // The dependence line records come from the reference, matching the dependences copied from it
  // above.
  graded.lines.dependences = lines_.dependences;
  graded.lines.arrowless = lines_.arrowless;
  graded.lines.blank_after_components = true;
  graded.fit = fit_of(path_, store_.names(), input);
  if (lint) {
    graded.warnings = component_warnings(input, lines);
    if (!lines.dependences.empty()) {
      // The warning spans the input's first to last dependency line, and it is added only when the
      // input had any.
      const std::size_t first = lines.dependences.line_of(0);
      const std::size_t last = lines.dependences.line_of(lines.dependences.size() - 1);
      graded.warnings.push_back({first, last, WarningKind::kIgnoredDependencies,
                                 "the dependencies of this input are ignored: they come from "
                                 "the reference " +
                                     std::string(path_)});
    }
  }
  return graded;
}

}  // namespace fdp
