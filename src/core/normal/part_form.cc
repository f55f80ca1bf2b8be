#include "core/normal/part_form.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace fdp {
namespace {

struct MaskViolation {
  Mask left = 0;
  Mask right = 0;  // one bit
};

Mask lowest(Mask set) { return set & (~set + 1); }

// Drops names of `found.left` while it still determines `found.right`.
MaskViolation made_least(PartClosure& part, MaskViolation found) {
  for (Mask names = found.left; names != 0 && !part.out(); names &= names - 1) {
    const Mask fewer = found.left & ~lowest(names);
    if ((part.close(fewer) & found.right) != 0) {
      found.left = fewer;
    }
  }
  return found;
}

// X->A with A among `rights`, X not a superkey; nothing when there is none
// or the budget ran out.
std::optional<MaskViolation> violation_among(PartClosure& part, const std::vector<Mask>& antikeys,
                                             Mask rights) {
  for (const Mask antikey : antikeys) {
    for (Mask names = antikey & rights; names != 0; names &= names - 1) {
      if (part.out()) {
        return std::nullopt;
      }
      const Mask name = lowest(names);
      if ((part.close(antikey & ~name) & name) != 0) {
        return made_least(part, {antikey & ~name, name});
      }
    }
  }
  return std::nullopt;
}

// X->A with X strictly within a key and A outside every key.
std::optional<MaskViolation> partial_dependence(PartClosure& part, const std::vector<Mask>& keys,
                                                Mask nonprime) {
  for (const Mask key : keys) {
    for (Mask names = key; names != 0; names &= names - 1) {
      if (part.out()) {
        return std::nullopt;
      }
      const Mask within = key & ~lowest(names);
      if (const Mask hit = part.close(within) & nonprime; hit != 0) {
        return made_least(part, {within, lowest(hit)});
      }
    }
  }
  return std::nullopt;
}

ComponentForm with(const PartClosure& part, const PartKeys& found, NormalForm form,
                   std::optional<MaskViolation> violation) {
  ComponentForm result{form, key_list(part, found), std::nullopt};
  if (violation) {
    result.violation = Violation{part.ids(violation->left), part.ids(violation->right).front()};
  }
  return result;
}

Mask primes_of(const PartKeys& found) {
  Mask primes = 0;
  for (const Mask key : found.keys) {
    primes |= key;
  }
  return primes;
}

// With the budget out or the keys not all known: what the keys and antikeys
// found show, with a key sought for each name not yet known to be prime.
// That takes a closure per name of each antikey and two per pair of names,
// on an allowance of its own of that size, a cost of the order of what the
// search already paid.
ComponentForm unsettled(PartClosure& part, const PartKeys& found) {
  std::size_t closures = (part.names().size() + 1) * (part.names().size() + 1) * 2;
  for (const Mask antikey : found.antikeys) {
    closures += static_cast<std::size_t>(std::popcount(antikey)) + 1;
  }
  WorkBudget more(closures * part.close_cost());
  PartClosure again(part, more);
  PartKeys known = found;
  Mask primes = primes_of(found);
  for (Mask names = part.all() & ~primes; names != 0 && !again.out(); names &= names - 1) {
    if ((primes & lowest(names)) != 0) {
      continue;
    }
    if (const std::optional<Mask> key = key_with(again, lowest(names))) {
      known.keys.push_back(*key);
      primes |= *key;
    }
  }
  const std::optional<MaskViolation> violation = violation_among(again, found.antikeys, part.all());
  const bool all_prime = primes == part.all();
  return with(part, known, violation && all_prime ? NormalForm::k3nf : NormalForm::kUndecided,
              violation);
}

}  // namespace

KeyList key_list(const PartClosure& part, const PartKeys& found) {
  KeyList list;
  list.complete = found.complete;
  for (const Mask key : found.keys) {
    list.keys.push_back(part.ids(key));
  }
  std::sort(list.keys.begin(), list.keys.end(), [](const auto& a, const auto& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return list;
}

ComponentForm form_of_part(PartClosure& part, const PartKeys& found) {
  if (!found.complete) {
    return unsettled(part, found);
  }
  const Mask nonprime = part.all() & ~primes_of(found);
  const std::optional<MaskViolation> of_3nf = violation_among(part, found.antikeys, nonprime);
  if (part.out()) {
    return unsettled(part, found);
  }
  if (of_3nf) {
    const std::optional<MaskViolation> of_2nf = partial_dependence(part, found.keys, nonprime);
    if (part.out()) {
      return unsettled(part, found);
    }
    return of_2nf ? with(part, found, NormalForm::k1nf, of_2nf)
                  : with(part, found, NormalForm::k2nf, of_3nf);
  }
  const std::optional<MaskViolation> of_bcnf =
      violation_among(part, found.antikeys, part.all() & ~nonprime);
  if (part.out()) {
    return unsettled(part, found);
  }
  return of_bcnf ? with(part, found, NormalForm::k3nf, of_bcnf)
                 : with(part, found, NormalForm::kBcnf, std::nullopt);
}

}  // namespace fdp
