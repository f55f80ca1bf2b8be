/*
 * Reproduces in process what fdexplain computes, so it can be timed: read_and_explain runs
 * explain() with default options on a freshly loaded store, while read_and_explain_without_join
 * builds an Explanation by calling Preservation::decide on each dependence index, with no join
 * step.
 */
#include "bench/explain_runs.h"

#include <fstream>

#include "core/engine/preservation.h"
#include "core/explain/explanation.h"
#include "core/input/input_reader.h"
#include "core/store/dependence.h"

namespace fdp::bench {
namespace {

Dependence load(const std::string& path) {
  std::ifstream in(path, std::ios::in | std::ios::binary);
  Dependence store;
  read_input(in, store);
  return store;
}

}  // namespace

bool read_and_explain(const std::string& path) { return explain(load(path), {}).preserved(); }

bool read_and_explain_without_join(const std::string& path) {
  const Dependence store = load(path);
  Explanation result;
  result.outcomes.reserve(store.dependence_count());
  Preservation test(store);
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    result.outcomes.push_back(test.decide(i));
    // The ternary picks the counter by the outcome, so preserved plus lost equals the number of
    // outcomes.
    ++(result.outcomes.back().preserved ? result.counts.preserved : result.counts.lost);
  }
  return result.preserved();
}

}  // namespace fdp::bench
