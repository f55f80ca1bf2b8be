#include "core/explain/explanation.h"

#include "core/join/chase.h"

namespace fdp {

Explanation explain(const Dependence& store, const ExplainOptions& options) {
  Explanation result;
  const std::size_t count = store.dependence_count();
  result.outcomes.reserve(count);
  if (options.trace) {
    result.traces.resize(count);
  }
  Preservation test(store);
  for (std::size_t i = 0; i < count; ++i) {
    result.outcomes.push_back(test.decide(i, options.trace ? &result.traces[i] : nullptr));
    ++(result.outcomes.back().preserved ? result.counts.preserved : result.counts.lost);
  }
  result.join = chase(store, test.cover(), options.trace);
  return result;
}

}  // namespace fdp
