#pragma once

// How an input's components fit the relation of a reference input: the
// names of R (every name of the reference) that no component holds, and the
// names components hold that R lacks. Computed by core/grade/reference.h;
// the writers only write it.

#include <string>
#include <string_view>
#include <vector>

namespace fdp {

struct ReferenceFit {
  // The reference's path, as given.
  std::string path;
  // In the reference's order of first appearance, each once.
  std::vector<std::string> missing_names;
  // In the input's order of first appearance, each once.
  std::vector<std::string> extra_names;

  [[nodiscard]] bool exact() const { return missing_names.empty() && extra_names.empty(); }
};

// "exact", or "missing: A,B", "extra: X", or both as "missing: A,B; extra:
// X", names joined by commas as in an input line.
std::string fit_text(const ReferenceFit& fit);

}  // namespace fdp
