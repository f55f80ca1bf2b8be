#pragma once

// form_of_part: the normal form of a part of at most 64 names, with its keys
// and a witness, from its keys and antikeys (key_search.h).
//
// Exact by three facts. A set that is not a superkey lies within some
// antikey M, and every antikey is closed. So X->A (A not in X, X not a
// superkey) holds in the part exactly when, for an antikey M holding X, A
// lies in M and in the closure of M - A: the part is in BCNF when no name A
// of any antikey M lies in the closure of M - A, and in 3NF when no name of
// that kind is outside every key. It is in 2NF when no name outside every
// key lies in the closure of a key less one of its names. A witness found so
// is then made least, dropping names of its left side while it still holds.
//
// Cost: at most one closure per name of every antikey, for BCNF and 3NF;
// one per name of every key for 2NF; and one per name of the witness. All
// charged to the budget: when it runs out, or the keys were not all found,
// the form is kUndecided unless what was found settles it (every name lies
// in a known key and a BCNF violation is known: 3NF).

#include "core/normal/key_search.h"
#include "core/normal/normal_forms_result.h"
#include "core/normal/part_closure.h"

namespace fdp {

ComponentForm form_of_part(PartClosure& part, const PartKeys& found);

// The keys of a part as KeyList, in their order.
KeyList key_list(const PartClosure& part, const PartKeys& found);

}  // namespace fdp
