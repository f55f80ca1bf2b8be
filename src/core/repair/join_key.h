#pragma once

// add_join_key: the classic mend of a repair whose join is lossy. A
// decomposition that preserves every dependence and has a component holding
// a key of R (the union of its components' names) joins losslessly, since
// that component's row of the chase reaches all of R. So when the join of
// the repaired input (the store's components and the added ones) is lossy,
// one more component is added: the first key of its R in the order the
// normal forms list keys (fewest names, then by names in input order), or
// all of R when the work budget found none; a key of the one empty name
// takes the next name of R with it, since its line would read as blank.
// Without components nothing is added. Preservation stays, as added
// components only let z grow.
//
// Cost: a copy of the store with the added components, the chase on it, and
// when lossy the search for the keys of R (core/normal/normal_forms.h).

#include "core/repair/repair_result.h"
#include "core/store/dependence.h"

namespace fdp {

// Adds to `repair`, made for `store`, the component for the join when it
// needs one, with nothing it restores and `for_join` set.
void add_join_key(const Dependence& store, Repair& repair);

}  // namespace fdp
