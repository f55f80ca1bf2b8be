#include "core/normal/key_search.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace fdp {
namespace {

// More keys than a reader can use: the search stops there, incomplete.
constexpr std::size_t kMostKeys = 1000;

// The least sets that meet the complement of every antikey found so far,
// each marked when it is known to be a key.
struct Transversals {
  std::vector<Mask> sets;
  std::vector<bool> keys;

  // Splits by one more complement `edge`: a set that misses it grows by each
  // of its names, unless that lies over a set that already meets it. No two
  // grown sets lie within each other, since the old ones did not.
  // False, changing nothing, when the budget cannot pay for it.
  bool split(Mask edge, PartClosure& part) {
    std::size_t missing = 0;
    for (const Mask set : sets) {
      missing += (set & edge) == 0 ? 1 : 0;
    }
    const std::size_t grown = missing * static_cast<std::size_t>(std::popcount(edge));
    if (!part.spend(sets.size() + grown * (sets.size() - missing + 1))) {
      return false;
    }
    std::vector<Mask> next;
    std::vector<bool> next_keys;
    for (std::size_t i = 0; i < sets.size(); ++i) {
      if ((sets[i] & edge) != 0) {
        next.push_back(sets[i]);
        next_keys.push_back(keys[i]);
      }
    }
    const std::size_t meeting = next.size();
    for (const Mask set : sets) {
      if ((set & edge) != 0) {
        continue;
      }
      for (Mask names = edge; names != 0; names &= names - 1) {
        const Mask grown = set | (names & -names);
        const auto over = [grown](Mask kept) { return (kept & ~grown) == 0; };
        if (std::none_of(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(meeting), over)) {
          next.push_back(grown);
          next_keys.push_back(false);
        }
      }
    }
    sets = std::move(next);
    keys = std::move(next_keys);
    return true;
  }
};

// Grows `closed`, a closed set that is not a superkey, into an antikey.
Mask grow_to_antikey(PartClosure& part, Mask closed) {
  for (Mask outside = part.all() & ~closed; outside != 0; outside &= outside - 1) {
    const Mask bit = outside & -outside;
    if ((closed & bit) != 0) {
      continue;
    }
    const Mask grown = part.close(closed | bit);
    if (grown != part.all()) {
      closed = grown;
    }
  }
  return closed;
}

// The names that nothing else in the part determines, and an antikey for
// each.
Mask undetermined(PartClosure& part, std::vector<Mask>& antikeys) {
  Mask core = 0;
  for (Mask names = part.all(); names != 0; names &= names - 1) {
    const Mask bit = names & -names;
    const Mask rest = part.all() & ~bit;
    if ((part.close(rest) & bit) == 0) {
      core |= bit;
      antikeys.push_back(rest);
    }
  }
  return core;
}

Mask lowest(Mask set) { return set & (~set + 1); }

}  // namespace

std::optional<Mask> key_with(PartClosure& part, Mask name) {
  Mask grown = part.close(0);
  for (Mask others = part.all() & ~name & ~grown; others != 0 && !part.out();) {
    const Mask last = Mask{1} << (63 - std::countl_zero(others));
    others &= ~last;
    if (const Mask closed = part.close(grown | last);
        closed != part.all() && (closed & name) == 0) {
      grown = closed;
      others &= ~closed;
    }
  }
  if ((grown & name) != 0 || !part.superkey(grown | name)) {
    return std::nullopt;
  }
  Mask key = grown | name;
  for (Mask names = grown; names != 0 && !part.out(); names &= names - 1) {
    if (part.superkey(key & ~lowest(names))) {
      key &= ~lowest(names);
    }
  }
  return part.out() ? std::nullopt : std::optional<Mask>(key);
}

PartKeys search_keys(PartClosure& part) {
  PartKeys found;
  Transversals least{{undetermined(part, found.antikeys)}, {false}};
  std::size_t first_open = 0;
  std::size_t keys = 0;
  for (;;) {
    if (part.out()) {
      break;
    }
    // Keys stay keys and keep their places, so no open set lies before
    // the first one that was open last time.
    const auto open = std::find(least.keys.begin() + static_cast<std::ptrdiff_t>(first_open),
                                least.keys.end(), false);
    if (open == least.keys.end()) {
      found.complete = true;
      break;
    }
    const auto at = static_cast<std::size_t>(open - least.keys.begin());
    first_open = at;
    const Mask closed = part.close(least.sets[at]);
    if (closed == part.all()) {
      least.keys[at] = true;
      if (++keys == kMostKeys) {
        break;
      }
      continue;
    }
    const Mask antikey = grow_to_antikey(part, closed);
    found.antikeys.push_back(antikey);
    if (!least.split(part.all() & ~antikey, part)) {
      break;
    }
  }
  for (std::size_t i = 0; i < least.sets.size(); ++i) {
    if (least.keys[i]) {
      found.keys.push_back(least.sets[i]);
    }
  }
  return found;
}

}  // namespace fdp
