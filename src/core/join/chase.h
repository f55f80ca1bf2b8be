#pragma once

// chase: the fast exact lossless-join test of a store (the tableau and what
// lossless means: core/join/join_result.h).
//
// Exact: on every input the same JoinResult as the chase written straight
// from the definition (literal_chase, core/join/literal_chase.h), the steps
// aside: those are a valid chase that ends in that tableau, though another
// exact chase may take other steps. Held to it by tests/join_test.cc.
//
// How: the symbols are a union-find over the cells (SymbolClasses), and the
// dependences wait on a worklist. Each is applied once to start with and
// then again only when a class in a column of its left side X grew, since
// only then can two more rows agree on all of X. Applying X->Y takes the
// column of X with the fewest made cells (a row whose cell there was never
// made agrees with no other row on it), groups those cells' rows that have
// made cells in all of X by their symbols there, and makes the first row of
// each group agree with each other one on Y. X and Y are taken as sets, and
// names of Y that X holds are left out, as rows agreeing on X agree on them.
// The chase always runs to the fixpoint, so every row is checked: the result
// names the first complete row, whatever order the chase takes.
//
// Cost: O(N) to set up, N being the names of the components and of the
// chased dependences; an application of X->Y costs O(k |X| + k log k) for
// the k made cells in the sparsest column of X, plus its unions. There are
// fewer unions than made cells (at most rows times columns, usually far
// fewer), and a dependence is applied at most once plus once per union in a
// column of X. Memory: linear in N and in the made cells (SymbolClasses);
// the tableau of a lossy result holds rows times columns symbols, and each
// recorded step the names it lists.

#include <cstdint>
#include <span>

#include "core/join/join_result.h"
#include "core/store/dependence.h"

namespace fdp {

// Chases the tableau of `store` with every dependence; with `record_steps`,
// fills JoinResult::steps.
JoinResult chase(const Dependence& store, bool record_steps);

// The same, chasing only the dependences numbered `chased` (each once). The
// result is the same as with all of them (steps aside, which then cite only
// those) when they imply every dependence of `store` taken as sets of names;
// Preservation::cover() does.
JoinResult chase(const Dependence& store, std::span<const std::uint32_t> chased,
                 bool record_steps);

}  // namespace fdp
