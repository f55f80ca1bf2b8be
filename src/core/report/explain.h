#pragma once

// fdexplain's report: every dependence decided on its own, in input order,
// then a count and the verdict.
//
//   preserved<TAB>A->B
//   lost<TAB>A->D<TAB>missing: D<TAB>reached: A,B,C
//
//   1 preserved, 1 lost
//   Nem fuggosegorzo
//
// Dependences and name lists are written as the echo writes them, so they can
// be pasted back into an input file; the names of a list stand in the order of
// their first appearance in the input, repeats kept. With the trace, each dependence is
// followed by one line per step that grew Z, in the order the test takes:
//
//   <TAB>pass 1: component 2 (B,C) added B
//
// Components are numbered from 1 in input order. The steps stop once the
// right side lies within Z.

#include <cstddef>
#include <ostream>

#include "core/store/dependence.h"

namespace fdp {

struct ExplainCounts {
  std::size_t preserved = 0;
  std::size_t lost = 0;
};

// Writes the whole report for `store` to `out` and returns the counts. The
// verdict line always equals what fdpreserve writes for the same store.
ExplainCounts write_explanation(std::ostream& out, const Dependence& store, bool trace);

}  // namespace fdp
