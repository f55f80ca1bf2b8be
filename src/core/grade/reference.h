#pragma once

// Judging inputs against a reference input: the dependencies come from the
// reference's dependency block and R is every name of the reference; each
// input gives only its components. An input's own dependencies, if any, are
// ignored, with a warning.
//
// Cost: per input, a copy of its components and of the reference's
// dependences (as lines, re-split), and one pass over the names of both.

#include <string_view>
#include <vector>

#include "core/grade/reference_fit.h"
#include "core/input/input_lines.h"
#include "core/lint/warning.h"
#include "core/store/dependence.h"

namespace fdp {

// One input judged by the reference: the store to explain (the input's
// components, the reference's dependences), where its lists stood (the
// components in the input, the dependences in the reference), the fit and
// the input's own warnings.
struct Graded {
  Dependence store;
  InputLines lines;
  ReferenceFit fit;
  std::vector<Warning> warnings;
};

class Reference {
 public:
  // Both must outlive this; `lines` must come from reading `store`.
  Reference(std::string_view path, const Dependence& store, const InputLines& lines)
      : path_(path), store_(store), lines_(lines) {}

  // Judges the input read into `input` with `lines`. With `lint`, the
  // warnings about its components (its dependency lines being ignored) and
  // one about the ignored dependencies.
  [[nodiscard]] Graded grade(const Dependence& input, const InputLines& lines, bool lint) const;

  // The warnings about the reference itself, as for any input.
  [[nodiscard]] std::vector<Warning> own_warnings() const;

 private:
  std::string_view path_;
  const Dependence& store_;
  const InputLines& lines_;
};

}  // namespace fdp
