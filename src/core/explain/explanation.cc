/*
 * Runs the whole analysis of one store. One Preservation test decides each dependence in turn, and
 * its outcome and, if asked, its steps are stored. The join chase, normal forms and repair then
 * run only as the options ask, reading the test's cover or the finished outcomes.
 */
#include "core/explain/explanation.h"

#include <numeric>
#include <utility>
#include <vector>

#include "core/engine/preservation.h"
#include "core/join/chase.h"
#include "core/lint/lint.h"
#include "core/normal/normal_forms.h"
#include "core/repair/join_key.h"
#include "core/repair/repair.h"

namespace fdp {

Explanation explain(const Dependence& store, const ExplainOptions& options,
                    const InputLines* lines) {
  Explanation result;
  result.traced = options.trace;
  if (lines != nullptr) {
    result.warnings = find_warnings(store, *lines);
  }
  const std::size_t count = store.dependence_count();
  result.outcomes.reserve(count);
  Preservation test(store);
  // One dependence's steps at a time, then into the book.
  FlatTrace steps;
  for (std::size_t i = 0; i < count; ++i) {
    // The one FlatTrace is reused, and TraceBook::add copies what it holds, so clearing it here
    // loses nothing.
    steps.clear();
    Outcome outcome = options.trace ? test.decide(i, steps) : test.decide(i);
    ++(outcome.preserved ? result.counts.preserved : result.counts.lost);
    result.outcomes.push_back(std::move(outcome));
    if (options.trace) {
      result.traces.add(steps);
    }
  }
  if (options.join) {
    // Chasing with fewer dependences that imply them all gives the same
    // tableau; the cover is at hand when the token-list engine built it.
    const Cover* cover = test.built_cover();
    JoinRequest request;
    request.steps = options.trace;
    request.compact = options.witness;
    std::vector<std::uint32_t> chased;
    if (cover != nullptr) {
      chased = cover_members(*cover);
    } else {
      chased.resize(count);
      std::iota(chased.begin(), chased.end(), 0U);
    }
    result.join = chase(store, chased, request);
  }
  if (options.normal_forms) {
    result.normal_forms = find_normal_forms(store, test.built_cover());
  }
  if (options.repair) {
    // The repair reads the outcomes, so it must come after the loop above.
    result.repair = repair_of(store, result);
    if (options.normal_forms) {
      add_join_key(store, *result.repair);
    }
  }
  return result;
}

std::vector<std::uint32_t> lost_dependences(const Explanation& result) {
  std::vector<std::uint32_t> lost;
  lost.reserve(result.counts.lost);
  for (std::size_t i = 0; i < result.outcomes.size(); ++i) {
    if (!result.outcomes.preserved(i)) {
      // Indices are visited upward, so the list comes out ascending.
      lost.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return lost;
}

Repair repair_of(const Dependence& store, const Explanation& result) {
  return repair(store, lost_dependences(result));
}

}  // namespace fdp
