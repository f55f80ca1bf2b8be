#pragma once

// chase: the fast exact lossless-join test of a store (the tableau and what
// lossless means: core/join/join_result.h).
//
// Exact: on every input the same JoinResult as the chase written straight
// from the definition (literal_chase, reference/literal_chase.h), the steps
// aside: those are a valid chase that ends in that tableau, though another
// exact chase may take other steps. Held to it by tests/join_test.cc and
// fuzz/pipeline_fuzzer.cc.
//
// How: the symbols are a union-find over the cells (SymbolClasses), and the
// dependences wait on a worklist. Each is applied once to start with and
// then again only when a class in a column of its left side X grew, since
// only then can two more rows agree on all of X. Applying X->Y takes the
// column of X with the fewest made cells (a row whose cell there was never
// made agrees with no other row on it), groups those cells' rows that have
// made cells in all of X by their symbols there (AgreeingRows), and makes
// the first row of each group agree with each other one on Y. A one-name X does better: its
// column's classes are already the groups, and once applied, every class
// there agrees on Y, so a later union of two classes only needs one row of
// each made to agree, not the column scanned again. X and Y are taken as
// sets (ChaseRules). The chase always runs to the fixpoint, so every row is
// checked and the result names the first complete row whatever the order.
//
// When the first component holds all of R, chase() answers at once. Without
// steps to record, it then asks lossless_probe
// (core/join/lossless_probe.h), which answers most lossless joins of small
// schemas without a tableau; the chase below runs when it cannot tell.
//
// Cost: O(N log N) to set up, N being the names of the components and of
// the chased dependences. Applying a many-name X->Y costs O(k |X| + k log k)
// for the k made cells in the sparsest column of X, plus its unions; it is
// applied at most once plus once per union in a column of X. A one-name X
// costs O(k) once, then O(|Y|) per union in its column. There are fewer
// unions than made cells, and those are at most rows times columns: usually
// far fewer, but a chain of n two-name components, each name determining
// the next, makes n^2 / 2, as every row's fixpoint holds all names after its
// own. Memory: linear in N and in the made cells (SymbolClasses); a lossy
// result holds rows times columns symbols, and each recorded step the names
// it lists.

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
JoinResult chase(const Dependence& store, std::span<const std::uint32_t> chased, bool record_steps);

}  // namespace fdp
