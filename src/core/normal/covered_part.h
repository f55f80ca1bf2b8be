#pragma once

// form_of_covered_part: the cheap way to the form of a part of at most 64
// names that holds every name of every rule, as a component holding the
// whole schema does. The rules are then a cover of what holds in it, so:
// the part is in BCNF exactly when every rule's left side is a superkey
// (the first that is not is the witness, made least); and, short of BCNF,
// in 3NF when every name is prime. A name lies in a key when dropping the
// other names one at a time, while the rest stays a superkey, leaves one
// that needs it; names that nothing determines lie in every key. When that
// shows every name prime, the form is 3NF without counting all the keys,
// which can be very many.
//
// Exact where it answers; it answers nothing (and the caller searches,
// key_search.h) when a rule reaches outside the part, or some name is not
// shown prime. Cost: one pass over the rules, one closure per rule up to the
// first whose left side is no superkey, and at most one per pair of names.
// A BCNF part's keys are still searched for, within the budget.

#include <optional>

#include "core/normal/normal_forms_result.h"
#include "core/normal/part_closure.h"

namespace fdp {

std::optional<ComponentForm> form_of_covered_part(PartClosure& part);

}  // namespace fdp
