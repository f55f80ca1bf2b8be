#include "core/normal/wide_primes.h"

#include <algorithm>
#include <cstddef>
#include <utility>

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

// Each superkey less every name but its own `keep` it can do without: a
// key when the superkey less `keep` is no superkey. Shrinks them all
// together, so that their tests share the lanes.
std::optional<std::vector<std::vector<NameId>>> shrunk(
    LaneSuperkeys& lanes, std::span<const NameId> names,
    std::vector<std::pair<std::vector<NameId>, NameId>> superkeys_to_shrink, WorkBudget& budget) {
  std::vector<std::vector<NameId>> keys;
  while (!superkeys_to_shrink.empty()) {
    std::vector<std::vector<NameId>> fewer;
    std::vector<std::size_t> begins;
    for (const auto& [superkey, keep] : superkeys_to_shrink) {
      begins.push_back(fewer.size());
      for (std::size_t i = 0; i < superkey.size(); ++i) {
        if (superkey[i] != keep) {
          fewer.push_back(superkey);
          fewer.back().erase(fewer.back().begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
    }
    begins.push_back(fewer.size());
    const auto held = superkeys(lanes, names, fewer, budget);
    if (!held) {
      return std::nullopt;
    }
    std::size_t still = 0;
    for (std::size_t s = 0; s + 1 < begins.size(); ++s) {
      const auto from = held->begin() + static_cast<std::ptrdiff_t>(begins[s]);
      const auto to = held->begin() + static_cast<std::ptrdiff_t>(begins[s + 1]);
      const auto first = std::find(from, to, true);
      if (first == to) {
        keys.push_back(std::move(superkeys_to_shrink[s].first));
      } else {
        superkeys_to_shrink[still++] = {fewer[static_cast<std::size_t>(first - held->begin())],
                                        superkeys_to_shrink[s].second};
      }
    }
    superkeys_to_shrink.resize(still);
  }
  return keys;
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
  auto keys = shrunk(lanes, names, {{std::move(superkey), names[a]}}, budget);
  if (!keys) {
    return std::nullopt;
  }
  return std::move(keys->front());
}

}  // namespace

std::optional<ComponentForm> form_by_primes(SetClosure& closure, LaneSuperkeys& lanes,
                                            std::span<const NameId> names,
                                            const std::vector<NameId>& key, WorkBudget& budget) {
  std::optional<Violation> violation = first_violation(closure, lanes, names, budget);
  if (!violation) {
    return std::nullopt;
  }
  std::vector<std::vector<NameId>> keys{key};
  std::vector<char> prime(names.size(), 0);
  const auto place = [&](NameId id) {
    return static_cast<std::size_t>(std::lower_bound(names.begin(), names.end(), id) -
                                    names.begin());
  };
  const auto mark = [&](const std::vector<NameId>& found) {
    for (const NameId id : found) {
      prime[place(id)] = 1;
    }
  };
  mark(key);
  // Per name, the pairs (key, name of it) tried so far, in order.
  std::vector<std::size_t> tried(names.size(), 0);
  for (;;) {
    std::vector<std::vector<NameId>> sets;
    std::vector<std::size_t> whose;
    // A pair for each name not yet prime, and more, name by name, while the
    // lanes of a test are not all taken.
    for (bool more = true; more && (sets.empty() || sets.size() % LaneSuperkeys::kLanes != 0);) {
      more = false;
      for (std::size_t i = 0; i < names.size(); ++i) {
        // The next pair for name i, keys in the order found, names in order.
        std::size_t pair = tried[i];
        std::size_t k = 0;
        while (k < keys.size() && pair >= keys[k].size()) {
          pair -= keys[k].size();
          ++k;
        }
        if (prime[i] != 0 || k == keys.size() ||
            (!sets.empty() && sets.size() % LaneSuperkeys::kLanes == 0)) {
          continue;
        }
        ++tried[i];
        more = true;
        std::vector<NameId> set = keys[k];
        set.erase(set.begin() + static_cast<std::ptrdiff_t>(pair));
        set.insert(std::lower_bound(set.begin(), set.end(), names[i]), names[i]);
        sets.push_back(std::move(set));
        whose.push_back(i);
      }
    }
    if (sets.empty()) {
      break;
    }
    const auto held = superkeys(lanes, names, sets, budget);
    if (!held) {
      return std::nullopt;
    }
    // One superkey per name, the first found.
    std::vector<std::pair<std::vector<NameId>, NameId>> found;
    for (std::size_t s = 0; s < sets.size(); ++s) {
      if ((*held)[s] && prime[whose[s]] == 0 &&
          (found.empty() || found.back().second != names[whose[s]])) {
        found.emplace_back(std::move(sets[s]), names[whose[s]]);
      }
    }
    auto shrunk_keys = shrunk(lanes, names, std::move(found), budget);
    if (!shrunk_keys) {
      return std::nullopt;
    }
    for (auto& found_key : *shrunk_keys) {
      mark(found_key);
      if (std::find(keys.begin(), keys.end(), found_key) == keys.end()) {
        keys.push_back(std::move(found_key));
      }
    }
  }
  // The names no pair led to, grown to a key one by one.
  for (std::size_t i = 0; i < names.size() && !budget.out(); ++i) {
    if (prime[i] == 0) {
      if (auto found = key_with(closure, lanes, names, i, budget)) {
        mark(*found);
        if (std::find(keys.begin(), keys.end(), *found) == keys.end()) {
          keys.push_back(std::move(*found));
        }
      }
    }
  }
  if (std::find(prime.begin(), prime.end(), 0) != prime.end()) {
    return std::nullopt;
  }
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return ComponentForm{NormalForm::k3nf, {std::move(keys), false}, std::move(violation)};
}

}  // namespace fdp
