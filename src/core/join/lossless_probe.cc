/*
 * Decides some lossless joins on tableau rows packed as 64-bit masks. probe_lossless builds a mask
 * per component and per rule, uses MaskRules closures to find the first row whose closure holds R,
 * and then runs completes_a_row, the distinguished-only chase, to show that some row ends
 * complete. Both stages draw on one WorkBudget, so the closures' cost leaves less for the chase.
 */
#include "core/join/lossless_probe.h"

#include <algorithm>
#include <vector>

#include "core/join/work_budget.h"
#include "core/sets/mask_rules.h"

namespace fdp {
namespace {

// Sets bit `id` for each name, so every id must be below 64 (probe_lossless checks this first); a
// repeated id sets the same bit again.
Mask mask_of(std::span<const NameId> names) {
  Mask mask = 0;
  for (const NameId id : names) {
    mask |= Mask{1} << id;
  }
  return mask;
}

// The distinguished-only part of the chase, run to its fixpoint: returns
// whether some row became distinguished in all of `r` before the budget ran
// out.
bool completes_a_row(std::vector<Mask>& rows, const std::vector<Mask>& left,
                     const std::vector<Mask>& right, Mask r, WorkBudget& budget) {
  std::vector<std::size_t> agreeing;
  for (;;) {
    bool changed = false;
    for (std::size_t k = 0; k < left.size(); ++k) {
      if (!budget.spend(rows.size())) {
        return false;
      }
      agreeing.clear();
      // The names where some agreeing row is distinguished, cut to Y below: rows {A,B} and {A,C}
      // under A->C give {A,B,C} & {C} = {C}, so row {A,B} gains C.
      Mask spread = 0;
      for (std::size_t row = 0; row < rows.size(); ++row) {
        if ((rows[row] & left[k]) == left[k]) {
          agreeing.push_back(row);
          spread |= rows[row];
        }
      }
      spread &= right[k];
      // A lone agreeing row already holds all of its own spread, so it can gain nothing.
      if (agreeing.size() < 2 || spread == 0) {
        continue;
      }
      for (const std::size_t row : agreeing) {
        if ((spread & ~rows[row]) == 0) {
          continue;
        }
        rows[row] |= spread;
        changed = true;
        // Stops at the first complete row, short of the fixpoint.
        if ((rows[row] & r) == r) {
          return true;
        }
      }
    }
    // Rows only gain bits, so the passes must end, and one with no change is the fixpoint.
    if (!changed) {
      return false;
    }
  }
}

}  // namespace

std::optional<std::size_t> probe_lossless(const Dependence& store, const ChaseRules& rules) {
  const std::size_t names = store.names().size();
  // More than 64 names do not fit a mask.
  if (names > 64 || store.components().size() == 0) {
    return std::nullopt;
  }
  std::vector<Mask> rows;
  rows.reserve(store.components().size());
  Mask r = 0;
  for (std::size_t row = 0; row < store.components().size(); ++row) {
    rows.push_back(mask_of(store.components()[row]));
    r |= rows.back();
  }
  MaskRules closure(names);
  std::vector<Mask> left;
  std::vector<Mask> right;
  left.reserve(rules.size());
  right.reserve(rules.size());
  for (std::size_t k = 0; k < rules.size(); ++k) {
    left.push_back(mask_of(rules.left(k)));
    right.push_back(mask_of(rules.right(k)));
    closure.add(left.back(), right.back());
  }
  // A closure costs about a sweep of names x rules / 64 words.
  WorkBudget budget(store);
  // 10 names and 100 rules give 10 * (1 + 1) = 20 per closure.
  const std::size_t closure_work = names * (rules.size() / 64 + 1);
  std::optional<std::size_t> component;
  for (std::size_t row = 0; row < rows.size() && !component; ++row) {
    if (!budget.spend(closure_work)) {
      return std::nullopt;
    }
    if ((closure.close(rows[row], r) & r) == r) {
      component = row;
    }
  }
  if (!component) {
    return std::nullopt;
  }
  // completes_a_row checks only rows that it changes, so a row already equal to R must be caught
  // here.
  const bool complete_at_start =
      std::any_of(rows.begin(), rows.end(), [r](Mask row) { return row == r; });
  if (complete_at_start || completes_a_row(rows, left, right, r, budget)) {
    return component;
  }
  return std::nullopt;
}

}  // namespace fdp
