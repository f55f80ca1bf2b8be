#pragma once

// form_by_primes: the form of a part of more than 64 names that the sole
// key (wide_part.h) does not settle, when it is 3NF because every name is
// prime.
//
// A part in which every name lies in some key is in 3NF: a violation of 3NF
// needs a name outside every key. So the part is 3NF when it is shown to
// break BCNF and every name is found in a key. The BCNF witness is a rule
// X->A with X and A in the part (so it holds there) whose left side is no
// superkey: the first such rule, its left side made least. Keys are found
// from a key K known: for a name A outside it and a name B of K, K - B is no
// superkey, so when K - B + A is one, dropping its names but A while it
// stays one leaves a key that holds A. A name no pair leads to is grown to
// a key as key_search.h's key_with does. Superkeys are tested 64 sets at
// once (lane_superkeys.h).
//
// Exact where it answers; nothing when no witness is found or some name is
// not found in a key. Cost: a test per 64 rules up to the witness, then
// per name a test per 64 pairs (K, B) tried until one works, and per key
// found a test per name it drops, each test a pass over the rules per
// sweep; per name grown, a closure per run of names tried. All charged to
// the budget.

#include <optional>
#include <span>
#include <vector>

#include "core/normal/lane_superkeys.h"
#include "core/normal/normal_forms_result.h"
#include "core/normal/set_closure.h"
#include "core/normal/work_budget.h"
#include "core/store/name_table.h"

namespace fdp {

// `names`: the part's names, each once, ascending; `key`, a key of it.
std::optional<ComponentForm> form_by_primes(SetClosure& closure, LaneSuperkeys& lanes,
                                            std::span<const NameId> names,
                                            const std::vector<NameId>& key, WorkBudget& budget);

}  // namespace fdp
