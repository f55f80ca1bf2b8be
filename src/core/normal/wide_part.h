#pragma once

// form_of_wide_part: the normal form of a part of more than 64 names, such
// as a component holding a long chain, where the search over sets of names
// (key_search.h) does not go.
//
// It settles the case that needs no search: the part holds every name of
// every rule, so the rules are a cover of what holds in it, and the names
// of the part on no rule's right side, which lie in every key, already
// determine all of it, so they are its only key K. Then X is a superkey
// exactly when it holds K; the part is in BCNF when every rule's left side
// holds K, in 3NF when every rule whose left side does not has a right side
// within K, and in 2NF when no set K less one name determines a name
// outside K; a rule that breaks one of these is the witness (rules have no
// name of their left side on their right). Any other part is kUndecided,
// with a key found by dropping names of the part while it stays a superkey.
//
// Cost: one pass over the rules, one closure to find K a key and one per
// name of K for 2NF; the key of another part costs a closure per run of
// names tried, then what wide_primes.h costs. Closures are charged to the
// budget.

#include <functional>
#include <span>

#include "core/normal/lane_superkeys.h"
#include "core/normal/normal_forms_result.h"
#include "core/normal/set_closure.h"
#include "core/normal/work_budget.h"
#include "core/store/name_table.h"

namespace fdp {

// `names`: the part's names, each once, ascending; `lanes` gives the
// store's lanes, made when first asked for. Without `lanes`, only the sole
// key and some key are sought (as for the keys of R alone).
ComponentForm form_of_wide_part(SetClosure& closure, std::span<const NameId> names,
                                WorkBudget& budget, const std::function<LaneSuperkeys&()>& lanes);

}  // namespace fdp
