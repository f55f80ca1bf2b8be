#pragma once

// Repair: what the repair found (core/repair/repair.h), as the writers read
// it. Plain data over the store's name ids.

#include <cstdint>
#include <vector>

#include "core/store/name_table.h"

namespace fdp {

// The components to add so that every dependence is preserved, in order;
// each a list of names (repeats kept), as in the store's lists.
struct Repair {
  std::vector<std::vector<NameId>> added;
  // For each added component, the lost dependences (numbered from 0,
  // ascending) whose test in the repaired decomposition uses it.
  std::vector<std::vector<std::uint32_t>> restores;
  // Whether the last added component holds a key of R, added so that the
  // join is lossless too (core/repair/join_key.h).
  bool for_join = false;
};

}  // namespace fdp
