#pragma once

// completes_alone: a proof of a lossless join that follows one row, for the
// chase (core/join/chase.h).
//
// The row grows a set Z of the names where it is distinguished, starting
// from its component. A rule X->Y whose X lies within Z meets every other
// row in its starting state: a row j whose component holds all of X agrees
// with it on X, both being distinguished there, so the two come to agree on
// Y, and the row becomes distinguished on the names of Y in component j.
// Each such change is a step of the real chase, and the tableau only ever
// gains distinguished cells, so when Z comes to hold R the row ends
// complete and the join is lossless. The converse fails (other rows grow
// too, and rows can agree on symbols that are not distinguished), so false
// only means the proof was not found.
//
// This follows a path of components link by link, and a hub component
// through its spokes, in time linear in the input, where the chase of every
// row that agrees on a left side fills most of the tableau.
//
// Cost: each rule is looked at once, when its X comes to lie within Z; its
// rows are found through the components that hold a name of Y not yet in Z
// or the name of X in the fewest components, whichever list is shorter,
// each checked by binary search. Held to `budget`. Memory: a few words per
// name, per rule and per name listed in a component.

#include <cstddef>

#include "core/join/chase_rules.h"
#include "core/join/work_budget.h"
#include "core/store/dependence.h"

namespace fdp {

// Whether row `row` of `store`'s tableau is shown complete by `rules`, the
// rules of dependences that imply all of `store`'s, as above.
bool completes_alone(const Dependence& store, const ChaseRules& rules, std::size_t row,
                     WorkBudget& budget);

}  // namespace fdp
