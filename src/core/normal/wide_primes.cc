#include "core/normal/wide_primes.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/normal/lane_keys.h"

namespace fdp {
namespace {

// Which of `sets` are superkeys of the part, 64 at a time; each bit of the
// answer's words is one set. Nothing once the budget is out.
std::optional<std::vector<bool>> superkeys(LaneSuperkeys& lanes, std::span<const NameId> names,
                                           std::span<const std::vector<NameId>> sets,
                                           WorkBudget& budget) {
  std::vector<bool> out(sets.size(), false);
  for (std::size_t at = 0; at < sets.size(); at += LaneSuperkeys::kLanes) {
    const auto batch = sets.subspan(at, std::min(LaneSuperkeys::kLanes, sets.size() - at));
    const Mask held = lanes.holding(batch, names);
    if (!budget.spend(lanes.last_work())) {
      return std::nullopt;
    }
    for (std::size_t k = 0; k < batch.size(); ++k) {
      out[at + k] = (held >> k & 1U) != 0;
    }
  }
  return out;
}

// The first rule with its left side and a name of its right side in the
// part whose left side is no superkey, as X->A with X made least.
std::optional<Violation> first_violation(SetClosure& closure, LaneSuperkeys& lanes,
                                         std::span<const NameId> names, WorkBudget& budget) {
  const ChaseRules& rules = closure.rules();
  const auto in_part = [&](NameId id) {
    return std::binary_search(names.begin(), names.end(), id);
  };
  std::vector<std::vector<NameId>> lefts;
  std::vector<NameId> rights;
  for (std::size_t k = 0; k < rules.size() && !budget.out(); ++k) {
    const auto left = rules.left(k);
    const auto right = std::find_if(rules.right(k).begin(), rules.right(k).end(), in_part);
    budget.spend(left.size() + rules.right(k).size());
    if (right != rules.right(k).end() && std::all_of(left.begin(), left.end(), in_part)) {
      lefts.emplace_back(left.begin(), left.end());
      rights.push_back(*right);
    }
    if (lefts.size() == LaneSuperkeys::kLanes || (k + 1 == rules.size() && !lefts.empty())) {
      const auto held = superkeys(lanes, names, lefts, budget);
      if (!held) {
        return std::nullopt;
      }
      const auto open = std::find(held->begin(), held->end(), false);
      if (open != held->end()) {
        const auto at = static_cast<std::size_t>(open - held->begin());
        std::vector<NameId> least = lefts[at];
        const std::vector<NameId> target{rights[at]};
        for (std::size_t i = least.size(); i-- > 0 && budget.spend(closure.cost());) {
          std::vector<NameId> fewer = least;
          fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
          if (closure.reach(fewer, target)) {
            least = std::move(fewer);
          }
        }
        return budget.out() ? std::nullopt : std::optional<Violation>(Violation{least, rights[at]});
      }
      lefts.clear();
      rights.clear();
    }
  }
  return std::nullopt;
}

// A key that holds names[a], grown as key_search.h's key_with does: a set
// the closure of which misses names[a] takes the other names, from the
// last one back, while it still misses it (a run of names at once when it
// can, halving a run that cannot go in whole: the same names go in as one
// by one, since what misses it stays missing with fewer names); when that
// set with names[a] is a superkey, a key within it needs names[a].
// Nothing when it is not, or the budget is out.
std::optional<std::vector<NameId>> key_with(SetClosure& closure, LaneSuperkeys& lanes,
                                            std::span<const NameId> names, std::size_t a,
                                            WorkBudget& budget) {
  const std::vector<NameId> target{names[a]};
  std::vector<char> in(names.size(), 0);
  std::vector<NameId> grown;
  const auto with_run = [&](std::size_t begin, std::size_t end) {
    std::vector<NameId> set;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (in[i] != 0 || (i >= begin && i < end && i != a)) {
        set.push_back(names[i]);
      }
    }
    return set;
  };
  std::vector<std::pair<std::size_t, std::size_t>> runs{{0, names.size()}};
  while (!runs.empty() && budget.spend(closure.cost())) {
    const auto [begin, end] = runs.back();
    runs.pop_back();
    if (closure.reach(with_run(begin, end), target)) {
      if (end - begin > 1) {
        const std::size_t middle = begin + (end - begin) / 2;
        runs.emplace_back(begin, middle);
        runs.emplace_back(middle, end);
      }
      continue;
    }
    for (std::size_t i = begin; i < end; ++i) {
      in[i] = i != a ? 1 : 0;
    }
  }
  if (budget.out()) {
    return std::nullopt;
  }
  std::vector<NameId> superkey = with_run(a, a + 1);
  superkey.insert(std::lower_bound(superkey.begin(), superkey.end(), names[a]), names[a]);
  const auto held = superkeys(lanes, names, std::span(&superkey, 1), budget);
  if (!held || !held->front()) {
    return std::nullopt;
  }
  std::erase(superkey, names[a]);
  const std::vector<NameId> keep{names[a]};
  auto keys = keys_in_lanes(lanes, names, std::span(&superkey, 1), std::span(&keep, 1), budget);
  if (!keys) {
    return std::nullopt;
  }
  return std::move(keys->front());
}

// The keys found of a part and the names they hold.
class KnownKeys {
 public:
  KnownKeys(std::span<const NameId> names, const std::vector<NameId>& key)
      : names_(names), prime_(names.size(), 0) {
    add(key);
  }

  void add(std::vector<NameId> key) {
    if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) {
      return;
    }
    for (const NameId id : key) {
      if (prime_[place(id)] == 0) {
        prime_[place(id)] = 1;
        ++primes_;
      }
    }
    keys_.push_back(std::move(key));
  }

  [[nodiscard]] std::size_t place(NameId id) const {
    return static_cast<std::size_t>(std::lower_bound(names_.begin(), names_.end(), id) -
                                    names_.begin());
  }
  [[nodiscard]] bool prime(std::size_t i) const { return prime_[i] != 0; }
  [[nodiscard]] bool all_prime() const { return primes_ == names_.size(); }
  [[nodiscard]] const std::vector<std::vector<NameId>>& keys() const { return keys_; }
  std::vector<std::vector<NameId>> taken() { return std::move(keys_); }

 private:
  std::span<const NameId> names_;
  std::vector<char> prime_;
  std::size_t primes_ = 0;
  std::vector<std::vector<NameId>> keys_;
};

// Superkeys that may hold names not yet known prime, from the rules: for a
// rule X->Y with X in the part and a known key K that meets Y, X + (K - Y)
// determines K. Each name A not known prime takes the rules with A in X in
// turn, keys in the order found, rules ascending, one a batch.
class RuleSuperkeys {
 public:
  RuleSuperkeys(const ChaseRules& rules, std::span<const NameId> names, std::size_t name_count)
      : rules_(rules), names_(names), in_part_(name_count, 0), next_(names.size()) {
    for (const NameId id : names) {
      in_part_[id] = 1;
    }
  }

  // Up to a lane test of superkeys, each as the names to drop, in the order
  // to drop them: those of K - Y first, then X's, those known prime first,
  // its name A last. Scanning the rules is charged to the budget.
  std::vector<std::vector<NameId>> batch(const KnownKeys& known, WorkBudget& budget) {
    std::vector<std::vector<NameId>> orders;
    for (bool more = true; more && orders.size() < LaneSuperkeys::kLanes;) {
      more = false;
      for (std::size_t i = 0; i < names_.size() && orders.size() < LaneSuperkeys::kLanes; ++i) {
        if (!known.prime(i)) {
          if (auto order = next_for(i, known, budget)) {
            orders.push_back(std::move(*order));
            more = true;
          }
        }
      }
    }
    return orders;
  }

 private:
  struct Cursor {
    std::size_t key = 0;
    std::size_t rule = 0;
  };

  std::optional<std::vector<NameId>> next_for(std::size_t i, const KnownKeys& known,
                                              WorkBudget& budget) {
    const auto waiting = rules_.waiting_on(names_[i]);
    Cursor& at = next_[i];
    for (; at.key < known.keys().size() && !budget.out(); ++at.key, at.rule = 0) {
      const std::vector<NameId>& key = known.keys()[at.key];
      while (at.rule < waiting.size()) {
        const std::uint32_t r = waiting[at.rule++];
        const auto left = rules_.left(r);
        const auto right = rules_.right(r);
        budget.spend(left.size() + right.size());
        const auto in_key = [&](NameId id) {
          return std::binary_search(key.begin(), key.end(), id);
        };
        if (std::any_of(right.begin(), right.end(), in_key) &&
            std::all_of(left.begin(), left.end(), [&](NameId id) { return in_part_[id] != 0; })) {
          return order_of(left, right, key, known, i);
        }
      }
    }
    return std::nullopt;
  }

  std::vector<NameId> order_of(std::span<const NameId> left, std::span<const NameId> right,
                               const std::vector<NameId>& key, const KnownKeys& known,
                               std::size_t i) const {
    std::vector<NameId> order;
    for (const NameId id : key) {
      if (std::find(right.begin(), right.end(), id) == right.end() &&
          std::find(left.begin(), left.end(), id) == left.end()) {
        order.push_back(id);
      }
    }
    for (const bool prime : {true, false}) {
      for (const NameId id : left) {
        if (id != names_[i] && known.prime(known.place(id)) == prime) {
          order.push_back(id);
        }
      }
    }
    order.push_back(names_[i]);
    return order;
  }

  const ChaseRules& rules_;
  std::span<const NameId> names_;
  std::vector<char> in_part_;
  std::vector<Cursor> next_;
};

}  // namespace

std::optional<ComponentForm> form_by_primes(SetClosure& closure, LaneSuperkeys& lanes,
                                            std::span<const NameId> names,
                                            const std::vector<NameId>& key, WorkBudget& budget) {
  std::optional<Violation> violation = first_violation(closure, lanes, names, budget);
  if (!violation) {
    return std::nullopt;
  }
  KnownKeys known(names, key);
  RuleSuperkeys from_rules(closure.rules(), names, closure.name_count());
  while (!known.all_prime() && !budget.out()) {
    const std::vector<std::vector<NameId>> orders = from_rules.batch(known, budget);
    if (orders.empty()) {
      break;
    }
    const std::vector<std::vector<NameId>> none(orders.size());
    auto keys = keys_in_lanes(lanes, names, orders, none, budget);
    if (!keys) {
      return std::nullopt;
    }
    // Each key found is looked for among those known.
    budget.spend(keys->size() * known.keys().size());
    for (auto& found : *keys) {
      known.add(std::move(found));
    }
  }
  // The names no rule led to, grown to a key one by one.
  for (std::size_t i = 0; i < names.size() && !budget.out(); ++i) {
    if (!known.prime(i)) {
      if (auto found = key_with(closure, lanes, names, i, budget)) {
        known.add(std::move(*found));
      }
    }
  }
  if (!known.all_prime() || budget.out()) {
    return std::nullopt;
  }
  std::vector<std::vector<NameId>> keys = known.taken();
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return ComponentForm{NormalForm::k3nf, {std::move(keys), false}, std::move(violation)};
}

}  // namespace fdp
