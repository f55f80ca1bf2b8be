#pragma once

// The result of the preservation test of one dependence, as Preservation::
// decide gives it and as the writers read it: whether it is preserved, what z
// reached and lacked, and the steps that grew z. Plain data over name ids;
// this header is all a writer needs of the engine.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/store/name_table.h"

namespace fdp {

// In pass `pass` (from 1), component `component` (from 0, input order) added
// the names `added` to z. A pass is one turn of the list algebra's loop over
// all components in input order; only steps that added something are listed,
// and they are exactly the literal loop's.
struct Growth {
  std::size_t pass = 0;
  std::size_t component = 0;
  std::vector<NameId> added;  // by the names' bytes ascending, repeats kept
  bool operator==(const Growth&) const = default;
};

// The steps of one run kept flat, the same as a list of Growth: step s
// added names[steps[s].first] up to that plus steps[s].count, in Growth's
// order. A traced run over many components takes no list of names a step.
struct FlatTrace {
  struct Step {
    std::uint32_t pass = 0;
    std::uint32_t component = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  std::vector<Step> steps;
  std::vector<NameId> names;
  void clear() {
    steps.clear();
    names.clear();
  }
};

// What the test of one dependence X->Y found. Name lists are multisets of
// ids, by the names' bytes ascending, repeats kept, as the list algebra
// orders its results.
struct Outcome {
  bool preserved = false;
  // z where the test stopped; see Preservation::decide for when it is filled.
  std::vector<NameId> reached;
  // Y − z: the names of Y that z lacks; empty exactly when preserved.
  std::vector<NameId> missing;
};

}  // namespace fdp
