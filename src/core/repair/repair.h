#pragma once

// The repair: components to add to a decomposition so that it preserves
// every dependence, keeping the user's components as they are.
//
// How: each left side X of a lost dependence gives one candidate, X with
// the names of the right sides (of the lost dependences with that left side)
// that the test did not reach, since X ∪ (Y − z) lets z reach Y in one step.
// The candidates are added in order of their left side's first lost
// dependence, each only while a dependence it was made for is still lost,
// so one that the components added before it already make preserved is left
// out. Then every added component is left out if all stays preserved
// without it, and after that every name of every added component, one at a
// time.
//
// What it guarantees: with the added components every dependence is
// preserved; leaving out any one added component, or any one name of one,
// loses some dependence again (a test found it needed, and leaving out more
// never makes anything preserved again); so no added component lies within
// another component. Repeated names count as everywhere else: where A,A->B
// is lost, the component added holds A twice. What it does not guarantee:
// the fewest components or names of all repairs. Finding those is a set-
// cover problem over the possible components, which this does not solve;
// it keeps the user's components and answers in polynomial time.
//
// Order: the added components in the order of their candidates, each with
// its names in their order of first appearance in the input (copies of a
// repeated name together). The same input always gives the same repair.
//
// Cost: one test per lost dependence per candidate that its left side
// makes, and for each component and name left out or kept, one test of the
// dependences whose last test used that component (RepairGrowth).

#include <cstdint>
#include <span>

#include "core/repair/repair_result.h"
#include "core/store/dependence.h"

namespace fdp {

// The repair of `store`, given the numbers of its lost dependences (from 0,
// ascending, as the preservation test found them); nothing to add when there
// are none. `bit_masks` false keeps its tests to token lists (RepairGrowth);
// the repair is the same, which the tests check.
Repair repair(const Dependence& store, std::span<const std::uint32_t> lost, bool bit_masks = true);

}  // namespace fdp
