#pragma once

// Explanation: everything fdexplain knows of one store, computed once by the
// core. The text report, the JSON document and the web page are writers of
// this one result (src/core/report/); none of them decides anything.

#include <cstddef>
#include <vector>

#include "core/engine/preservation.h"
#include "core/input/input_reader.h"
#include "core/lint/warning.h"
#include "core/store/dependence.h"

namespace fdp {

struct ExplainOptions {
  // Record, for every dependence, the steps that grew Z (the literal loop's).
  bool trace = false;
};

struct ExplainCounts {
  std::size_t preserved = 0;
  std::size_t lost = 0;
};

struct Explanation {
  // One per dependence, in input order. A lost one carries what Z missed
  // and reached; a preserved one may leave both empty (see
  // Preservation::decide).
  std::vector<Outcome> outcomes;
  // With ExplainOptions::trace, the steps of each dependence; else empty.
  std::vector<std::vector<Growth>> traces;
  ExplainCounts counts;
  // Likely mistakes in the input (core/lint/lint.h), in line order; empty
  // when explain() was not told where the lists stood.
  std::vector<Warning> warnings;

  // The verdict fdpreserve gives for the same store.
  [[nodiscard]] bool preserved() const { return counts.lost == 0; }
};

// Decides every dependence of `store` on its own. With `lines`, recorded
// while `store` was read, also finds the input's warnings.
Explanation explain(const Dependence& store, const ExplainOptions& options,
                    const InputLines* lines = nullptr);

}  // namespace fdp
