#pragma once

// The test of one dependence, done literally with the list algebra and
// recorded step by step: the reference that fdexplain's fast report is held
// to. Slow (every pass visits every component and every closure rescans every
// dependence); for tests only.

#include <cstddef>
#include <vector>

#include "core/store/attribute_list.h"
#include "core/store/dependence.h"

namespace fdp {

// In pass `pass` (from 1), component `component` (from 0, input order) added
// the names `added` (ascending, repeats counted) to Z.
struct LiteralStep {
  std::size_t pass = 0;
  std::size_t component = 0;
  AttributeList added;
  bool operator==(const LiteralStep&) const = default;
};

struct LiteralOutcome {
  bool preserved = false;
  AttributeList reached;           // Z when the test ended, ascending
  AttributeList missing;           // the names of Y not in Z, ascending
  std::vector<LiteralStep> steps;  // components that added nothing are left out
};

// Tests dependence `i` of `store` as `check_literal` does. The steps stop right
// after the one with which Y first lies within Z; when Y lies within X no step
// is taken. `reached` is Z at that point (for a lost dependence, the whole
// fixpoint).
LiteralOutcome literal_outcome(const Dependence& store, std::size_t i);

}  // namespace fdp
