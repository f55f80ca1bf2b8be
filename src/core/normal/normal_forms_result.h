#pragma once

// NormalForms: the keys and the normal form of every component of a store,
// and the keys of R, the union of the components' names.
//
// Names are taken as sets here, as in the join: a name repeated within a
// component counts once. What holds in a component S is the closure of all
// the store's dependences, restricted to S (the projection): X->A holds in S
// when X and A lie within S and A lies in the closure of X, names outside
// every component included, never only the given lines within S. A key of S
// is a least set of its names whose closure holds all of S; a name is prime
// when it lies in some key.
//
// The form is the highest of BCNF, 3NF and 2NF that S is in, or 1NF when it
// is not in 2NF; kUndecided when the work budget (normal_forms.h) ran out
// before it was settled. A settled form is exact, and so is every witness:
// whatever the budget, nothing here is ever wrong, only unknown.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/store/name_table.h"

namespace fdp {

enum class NormalForm { kBcnf, k3nf, k2nf, k1nf, kUndecided };

// X->A that holds in the component, A not in X, X not a superkey of it: it
// shows that the component is not in BCNF. Under 3NF, A also lies in no
// key; under 2NF, X also lies strictly within a key. Names ascending by id.
struct Violation {
  std::vector<NameId> left;
  NameId right = 0;
  bool operator==(const Violation&) const = default;
};

// Keys, each a list of names ascending by id (input order), the lists by
// size and then by their ids; `complete` when they are all the keys.
struct KeyList {
  std::vector<std::vector<NameId>> keys;
  bool complete = false;
  bool operator==(const KeyList&) const = default;
};

struct ComponentForm {
  NormalForm form = NormalForm::kUndecided;
  KeyList keys;
  // Empty for BCNF. Otherwise why the component falls short of the form
  // above its own: for 3NF a BCNF violation, for 2NF one of 3NF, for 1NF one
  // of 2NF. For kUndecided, a BCNF violation when one was found.
  std::optional<Violation> violation;
  bool operator==(const ComponentForm&) const = default;
};

struct NormalForms {
  // One per component, in input order.
  std::vector<ComponentForm> components;
  // R, each name once, ascending by id, and its keys.
  std::vector<NameId> relation;
  KeyList relation_keys;
};

// "BCNF", "3NF", "2NF", "1NF" or "undecided".
const char* normal_form_name(NormalForm form);

// The lowest form among the components: the lowest one decided, unless
// some component is undecided and none is in 1NF only, which leaves it
// undecided; BCNF when there are no components.
NormalForm lowest_form(const NormalForms& forms);

}  // namespace fdp
