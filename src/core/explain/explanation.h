#pragma once

// Explanation: everything fdexplain knows of one store, computed once by the
// core. The text report, the JSON document and the web page are writers of
// this one result (src/core/report/); none of them decides anything.

#include <cstddef>
#include <vector>

#include "core/engine/preservation.h"
#include "core/join/join_result.h"
#include "core/store/dependence.h"

namespace fdp {

struct ExplainOptions {
  // Record, for every dependence, the steps that grew Z (the literal loop's),
  // and the steps of the join's chase.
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
  // Whether the join of the components is lossless, with its witness; its
  // steps only with ExplainOptions::trace. Chased with the cover of
  // Preservation, which implies every dependence counting repeats, hence
  // also as sets (a derivation over copies of names is one over the names):
  // the result is that of all dependences, and the steps cite only members
  // of the cover.
  JoinResult join;

  // The verdict fdpreserve gives for the same store.
  [[nodiscard]] bool preserved() const { return counts.lost == 0; }
};

// Decides every dependence of `store` on its own, and the join.
Explanation explain(const Dependence& store, const ExplainOptions& options);

}  // namespace fdp
