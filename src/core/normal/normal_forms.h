#pragma once

// find_normal_forms: the keys and the normal form of every component of a
// store, and the keys of R (what they mean: normal_forms_result.h).
//
// Each part (a component, or R) is taken as the set of its names. A part of
// at most 12 names has the closures of its subsets tabled (part_table.h).
// A part of at most 64 names has its keys and antikeys searched for together
// (key_search.h) and its form read off them (part_form.h); a larger one is
// settled when the rules are a cover of it with a single key, or when it
// breaks BCNF and every name is found in a key (wide_part.h). Parts with the
// same names are settled once.
//
// Bounded: the search can meet exponentially many keys, so all of it draws
// on one work budget of 2^25 word operations plus 1024 per name of the
// input, shared out among the parts still to come: each may take what is
// left divided by their number. The components left unsettled then try
// again, in a second round shared out so among them and R, with what the
// others left. A part the budget cannot settle is kUndecided, with the keys
// found so far; nothing is ever wrong.
//
// Cost: the rules as sets, O(N log N) for the N names of the chased
// dependences (a cover of them when one is given, else all of them, with a
// cover built, core/sets/cover.h, only over more than 64 names and when a
// part's rules are read: set_closure.h), then the search, within the
// budget.

#include "core/normal/normal_forms_result.h"
#include "core/sets/cover.h"
#include "core/store/dependence.h"

namespace fdp {

// With `cover`, the cover of the store's dependences that the preservation
// test built, if it built one.
NormalForms find_normal_forms(const Dependence& store, const Cover* cover);
// The same, with closures tabled (part_table.h) only for parts of at most
// `most_tabled_names` names: the answer is the same, only its cost differs
// (0 tables none, which tests use to reach the closures without tables).
NormalForms find_normal_forms(const Dependence& store, const Cover* cover,
                              std::size_t most_tabled_names);

// Only R and its keys (`components` left empty), on the same budget.
NormalForms find_relation_keys(const Dependence& store);

}  // namespace fdp
