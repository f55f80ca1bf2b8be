#pragma once

// fdexplain's text report of an Explanation: every dependence in input order,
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
// their first appearance in the input, repeats kept. With the trace, each
// dependence is followed by one line per step that grew Z, in the order the
// test takes:
//
//   <TAB>pass 1: component 2 (B,C) added B
//
// Components are numbered from 1 in input order. The steps stop once the
// right side lies within Z.

#include <ostream>

#include "core/explain/explanation.h"
#include "core/store/dependence.h"

namespace fdp {

// Writes the report of `result`, which was computed for `store`.
void write_text_report(std::ostream& out, const Dependence& store, const Explanation& result);

}  // namespace fdp
