#pragma once

// find_key_row: the first component whose names determine all of R, the
// union of the components, by one closure per row under the chase's rules.
//
// Only such a row can end complete (every step that makes a cell
// distinguished follows a dependence), and when the join is lossless the
// first of them is the first complete row (core/join/lossless_probe.h says
// why). So no such row means a lossy join, with no tableau at all.
//
// Cost: a row that lacks a name of R which no rule's right side holds is
// answered in the time to read it (no closure can gain that name: on a
// star with spokes no rule reaches, every row is); each other closure is
// linear in the rules it reaches and the names they add, stopping once it
// holds R; all of them are held to `budget`, past which the search gives
// up. Memory: a few words per name and per rule.

#include <cstddef>
#include <optional>

#include "core/join/chase_rules.h"
#include "core/join/work_budget.h"
#include "core/store/dependence.h"

namespace fdp {

struct KeyRowSearch {
  // The first row (from 0) whose closure holds R; nothing when none does.
  std::optional<std::size_t> row;
  // Whether the budget ran out first; then `row` means nothing.
  bool gave_up = false;
};

// `rules` must be the rules of dependences that imply all of `store`'s.
KeyRowSearch find_key_row(const Dependence& store, const ChaseRules& rules, WorkBudget& budget);

}  // namespace fdp
