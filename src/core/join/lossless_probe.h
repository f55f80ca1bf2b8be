#pragma once

// lossless_probe: a cheap way to a lossless verdict for the chase
// (core/join/chase.h), for stores of at most 64 names.
//
// Two facts make it exact where it answers. (1) A row that ends distinguished
// in all of R has its component's names X with X -> R implied, since every
// step that makes a cell distinguished follows a dependence; so only a row
// whose closure holds R can end complete. (2) When the join is lossless, the
// final tableau satisfies every implied dependence and has a complete row;
// a row whose closure holds R agrees with that row on its own names, and so
// on all of R: it ends complete too. Hence, when lossless, the first complete
// row of the final tableau is the first row whose closure holds R, whatever
// the chase did to get there.
//
// The probe finds that row with one closure per row (MaskRules), then runs a
// part of the chase that only ever follows distinguished symbols: rows that
// are distinguished in all of a rule's X agree there, so each becomes
// distinguished wherever one of them is, within the rule's Y. Every change it
// makes is a step of the real chase, so a row it completes proves the join
// lossless. It cannot see agreements on symbols that are not distinguished
// (such as a name in no component that two rows come to share), so it may
// stop without an answer; the caller then runs the whole chase.
//
// Cost: one closure per row up to the first whose closure holds R; then
// passes over the rules, each rule a scan of the rows' masks, to the
// fixpoint or the first complete row. All of it is held to a WorkBudget
// (core/join/work_budget.h), past which the probe gives up.
// Memory: a word per row and two per rule.

#include <cstddef>
#include <optional>

#include "core/join/chase_rules.h"
#include "core/store/dependence.h"

namespace fdp {

// The first component whose row ends complete when the probe shows the join
// of `store`'s components lossless by chasing `rules`; nothing when it
// cannot tell (more than 64 names, no row whose closure holds R, or the
// budget ran out). `rules` must be the rules of dependences that imply all
// of `store`'s.
std::optional<std::size_t> probe_lossless(const Dependence& store, const ChaseRules& rules);

}  // namespace fdp
