/*
 * Settles the normal form of a part whose rules all lie inside it. The rules become masks over the
 * part's sorted names. The first rule whose left side is no superkey is the BCNF witness, and
 * without one the part is BCNF. Otherwise the part is 3NF once key_with shows every name prime.
 * Each nullopt leaves the part to the full key search.
 */
#include "core/normal/covered_part.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "core/normal/key_search.h"
#include "core/normal/part_form.h"

namespace fdp {
namespace {

// The lowest set bit: for 0b0110 it gives 0b0010.
Mask lowest(Mask set) { return set & (~set + 1); }

// The rules as masks over the part, when every name of every rule lies in
// it.
std::optional<std::vector<std::pair<Mask, Mask>>> local_rules(const PartClosure& part) {
  const auto names = part.names();
  if (names.size() < part.closure().right_name_count()) {
    return std::nullopt;
  }
  const ChaseRules& rules = part.closure().cover_rules();
  const auto local = [&](std::span<const NameId> ids, Mask& mask) {
    for (const NameId id : ids) {
      const auto at = std::lower_bound(names.begin(), names.end(), id);
      if (at == names.end() || *at != id) {
        return false;
      }
      // Bit k stands for the part's k-th name in sorted order: with names {3,7,9}, id 7 becomes
      // bit 1.
      mask |= Mask{1} << (at - names.begin());
    }
    return true;
  };
  std::vector<std::pair<Mask, Mask>> out;
  out.reserve(rules.size());
  for (std::size_t k = 0; k < rules.size(); ++k) {
    Mask left = 0;
    Mask right = 0;
    if (!local(rules.left(k), left) || !local(rules.right(k), right)) {
      return std::nullopt;
    }
    out.emplace_back(left, right);
  }
  return out;
}

// The first rule whose left side is no superkey, as X->A made least.
std::optional<Violation> first_violation(PartClosure& part,
                                         const std::vector<std::pair<Mask, Mask>>& rules) {
  for (const auto& [left, right] : rules) {
    if (part.out()) {
      return std::nullopt;
    }
    if (!part.superkey(left)) {
      Mask least = left;
      const Mask name = lowest(right);
      // Drops each left-side name whose removal still reaches the witness name: with left AB, A
      // goes when close(B) holds it.
      for (Mask names = left; names != 0; names &= names - 1) {
        if ((part.close(least & ~lowest(names)) & name) != 0) {
          least &= ~lowest(names);
        }
      }
      return Violation{part.ids(least), part.ids(name).front()};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ComponentForm> form_of_covered_part(PartClosure& part) {
  const auto rules = local_rules(part);
  if (!rules) {
    return std::nullopt;
  }
  std::optional<Violation> violation = first_violation(part, *rules);
  if (part.out()) {
    return std::nullopt;
  }
  if (!violation) {
    ComponentForm form{NormalForm::kBcnf, key_list(part, search_keys(part)), std::nullopt};
    return form;
  }
  std::vector<Mask> keys;
  Mask primes = 0;
  // Every name must be shown to lie in some key. A name already inside a found key is prime and is
  // skipped, so one key_with call can cover several names.
  for (Mask names = part.all(); names != 0 && !part.out(); names &= names - 1) {
    if ((primes & lowest(names)) != 0) {
      continue;
    }
    const std::optional<Mask> key = key_with(part, lowest(names));
    if (!key) {
      return std::nullopt;
    }
    if (std::find(keys.begin(), keys.end(), *key) == keys.end()) {
      keys.push_back(*key);
    }
    primes |= *key;
  }
  if (part.out()) {
    return std::nullopt;
  }
  // The form is settled; all the keys, when the budget lets the search
  // count them.
  PartKeys all = search_keys(part);
  // An incomplete search may miss keys found above, so those are added and every key used to show
  // 3NF gets listed.
  if (!all.complete) {
    for (const Mask key : keys) {
      if (std::find(all.keys.begin(), all.keys.end(), key) == all.keys.end()) {
        all.keys.push_back(key);
      }
    }
  }
  return ComponentForm{NormalForm::k3nf, key_list(part, all), std::move(violation)};
}

}  // namespace fdp
