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
// from the keys K known and the rules: for a rule X->Y with X in the part
// and Y meeting K, X + (K - Y) determines K, so it is a superkey, and it is
// shrunk to a key dropping the names of K first and a name of X not yet
// known prime last, so that the key tends to keep it. Each name not yet
// prime takes such superkeys from the rules with it on the left, 64 shrunk
// at once (lane_keys.h); a name none leads to is grown to a key as
// key_search.h's key_with does.
//
// Exact where it answers; nothing when no witness is found or some name is
// not found in a key. Cost: a test per 64 rules up to the witness, then per
// 64 superkeys a test per name of the longest, each test a pass over the
// rules per sweep, plus a look at each rule with the name on the left per
// key found; per name grown, a closure per run of names tried. All charged
// to the budget.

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
