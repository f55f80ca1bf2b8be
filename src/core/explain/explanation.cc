#include "core/explain/explanation.h"

#include "core/lint/lint.h"

namespace fdp {

Explanation explain(const Dependence& store, const ExplainOptions& options,
                    const InputLines* lines) {
  Explanation result;
  if (lines != nullptr) {
    result.warnings = find_warnings(store, *lines);
  }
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
  return result;
}

}  // namespace fdp
