#pragma once

// keys_in_lanes: up to 64 superkeys of a part shrunk to keys together, their
// superkey tests sharing the lanes of LaneSuperkeys (lane_superkeys.h).
//
// Each superkey drops its names one at a time in the order given, a name
// going when the rest still determines the part. What is left is a key: a
// name it kept could not go from a superkey holding it, so it cannot go
// from the smaller one left either (a set within a non-superkey is none).
// Names not in an order are kept, so a set that must hold them shrinks to
// the least superkeys around them.
//
// Applies when every order lists the names of a superkey of the part, each
// once (the caller knows it, or tested it). Cost: one superkey test a step,
// as many steps as the longest order, and a word per name of the sets
// tested; charged to the budget.

#include <optional>
#include <span>
#include <vector>

#include "core/normal/lane_superkeys.h"
#include "core/normal/work_budget.h"
#include "core/store/name_table.h"

namespace fdp {

// `names`: the part's names; `orders[k]`: superkey k's names to drop, in
// order, and `kept[k]` the names it keeps (both may be empty). Each key
// ascending; nothing once the budget is out.
std::optional<std::vector<std::vector<NameId>>> keys_in_lanes(
    LaneSuperkeys& lanes, std::span<const NameId> names,
    std::span<const std::vector<NameId>> orders, std::span<const std::vector<NameId>> kept,
    WorkBudget& budget);

}  // namespace fdp
