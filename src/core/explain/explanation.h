#pragma once

// Explanation: everything fdexplain knows of one store, computed once by the
// core. The text report, the JSON document and the web page are writers of
// this one result (src/core/report/); none of them decides anything.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/engine/outcome.h"
#include "core/explain/outcome_list.h"
#include "core/explain/trace_book.h"
#include "core/input/input_reader.h"
#include "core/join/join_result.h"
#include "core/lint/warning.h"
#include "core/normal/normal_forms_result.h"
#include "core/repair/repair_result.h"
#include "core/store/dependence.h"

namespace fdp {

struct ExplainOptions {
  // Record, for every dependence, the steps that grew Z (the literal loop's),
  // and the steps of the join's chase.
  bool trace = false;
  // Find the components to add so that nothing is lost (core/repair/).
  bool repair = false;
  // Test whether the join is lossless (core/join/); off only to measure
  // what the test costs.
  bool join = true;
  // Find the keys and the normal form of every component, and the keys of
  // R (core/normal/); with `repair`, also add a component holding a key of
  // R when the repaired join would be lossy (core/repair/join_key.h).
  bool normal_forms = false;

  // Build the join's final tableau whatever the verdict, in compact form
  // (JoinResult::compact): for the JSON document and for writing the
  // tableau to a file. It costs the chase to its fixpoint.
  bool witness = false;
};

struct ExplainCounts {
  std::size_t preserved = 0;
  std::size_t lost = 0;
};

struct Explanation {
  // One per dependence, in input order. A lost one carries what Z missed
  // and reached; a preserved one leaves both empty.
  OutcomeList outcomes;
  // With ExplainOptions::trace, the steps of each dependence; else empty.
  TraceBook traces;
  // Whether the steps were asked for (ExplainOptions::trace).
  bool traced = false;
  ExplainCounts counts;
  // Whether the join of the components is lossless, with its witness; its
  // steps only with ExplainOptions::trace.
  JoinResult join;
  // With ExplainOptions::repair.
  std::optional<Repair> repair;
  // With ExplainOptions::normal_forms.
  std::optional<NormalForms> normal_forms;
  // Likely mistakes in the input (core/lint/lint.h), in line order; empty
  // when explain() was not told where the lists stood.
  std::vector<Warning> warnings;

  // The verdict fdpreserve gives for the same store.
  [[nodiscard]] bool preserved() const { return counts.lost == 0; }
};

// Decides every dependence of `store` on its own, and the join. With
// `lines`, recorded while `store` was read, also finds the input's warnings.
Explanation explain(const Dependence& store, const ExplainOptions& options,
                    const InputLines* lines = nullptr);

// The numbers of the lost dependences of `result` (from 0, ascending).
std::vector<std::uint32_t> lost_dependences(const Explanation& result);

// The repair of `store` (core/repair/repair.h) from what `result`, its
// explanation, found lost: what ExplainOptions::repair adds, computed later.
Repair repair_of(const Dependence& store, const Explanation& result);

}  // namespace fdp
