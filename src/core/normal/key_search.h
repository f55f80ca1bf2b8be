#pragma once

// search_keys: every key of a part of at most 64 names, and every antikey
// (a largest set of its names that is not a superkey), found together.
//
// The keys are exactly the least sets that meet the complement of every
// antikey (a set is a superkey when it lies within no antikey). So the
// search keeps the least sets that meet the complements of the antikeys
// found so far (Berge's way: each new complement splits the sets that miss
// it), takes one of them that is not known to be a key and closes it: a
// superkey is a key; any other set grows, a name at a time, into an antikey
// not seen before, since it meets every complement known. When every least
// set is a key, both lists are whole. It starts from the names that nothing
// else in the part determines: they lie in every key, and the part without
// one of them is an antikey.
//
// Cost: one closure per name of the part to start, then per key one
// closure and per antikey at most one per name outside it, plus the
// splitting, a word operation per pair of sets. Keys and antikeys can be
// exponentially many: every closure and split is charged to the budget, and
// once it runs out the search stops with what it found (`complete` false),
// as it does once it has found 1000 keys.

#include <optional>
#include <vector>

#include "core/normal/part_closure.h"
#include "core/sets/mask_rules.h"

namespace fdp {

struct PartKeys {
  std::vector<Mask> keys;      // every key when complete, else some
  std::vector<Mask> antikeys;  // likewise
  bool complete = false;
};

PartKeys search_keys(PartClosure& part);

// A key holding `name` (one bit), or nothing when this cheap search finds
// none. A name lies in some key exactly when some antikey misses it: the
// antikey with the name is then a superkey, and its keys need the name. So
// it grows a closed set without `name` into one, adding the other names
// from the last one back while it stays closed without `name` and no
// superkey; when that set with `name` is a superkey, it drops names from
// it, from the first one on, while it stays one. At most two closures a
// name.
std::optional<Mask> key_with(PartClosure& part, Mask name);

}  // namespace fdp
