#pragma once

// Repair: what the repair found (core/repair/repair.h), as the writers read
// it. Plain data over the store's name ids.

#include <vector>

#include "core/store/name_table.h"

namespace fdp {

// The components to add so that every dependence is preserved, in order;
// each a list of names (repeats kept), as in the store's lists.
struct Repair {
  std::vector<std::vector<NameId>> added;
};

}  // namespace fdp
