#include "core/normal/wide_part.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/normal/wide_primes.h"

namespace fdp {
namespace {

// Whether every rule has its right side, and with `lefts` its left side,
// within the part.
bool within(const ChaseRules& rules, const std::vector<char>& in_part, bool lefts) {
  const auto outside = [&](NameId id) { return in_part[id] == 0; };
  for (std::size_t k = 0; k < rules.size(); ++k) {
    if ((lefts && std::any_of(rules.left(k).begin(), rules.left(k).end(), outside)) ||
        std::any_of(rules.right(k).begin(), rules.right(k).end(), outside)) {
      return false;
    }
  }
  return true;
}

// The names of the part on no rule's right side, when every cover rule lies
// within the part; nothing otherwise. When the chased rules all do, so do
// those of their cover, which is then not built; nor is it when a chased
// rule's right side leaves the part, since a cover rule's then does.
std::optional<std::vector<NameId>> sole_key_candidate(SetClosure& closure,
                                                      std::span<const NameId> names) {
  std::vector<char> in_part(closure.name_count(), 0);
  for (const NameId id : names) {
    in_part[id] = 1;
  }
  const ChaseRules& rules = closure.rules();
  if (!within(rules, in_part, true) &&
      (!within(rules, in_part, false) || !within(closure.cover_rules(), in_part, true))) {
    return std::nullopt;
  }
  std::vector<char> on_right(closure.name_count(), 0);
  for (std::size_t k = 0; k < rules.size(); ++k) {
    for (const NameId id : rules.right(k)) {
      on_right[id] = 1;
    }
  }
  std::vector<NameId> core;
  std::copy_if(names.begin(), names.end(), std::back_inserter(core),
               [&](NameId id) { return on_right[id] == 0; });
  return core;
}

// One key of the part: its names less every one it can do without, tried
// from the last one back. A run of names the key can do without together
// goes at once, and a run it cannot is halved, which drops the same names
// as trying them one by one: a name that cannot go from a superkey cannot
// go from any superkey within it.
std::vector<NameId> some_key(SetClosure& closure, std::span<const NameId> names,
                             WorkBudget& budget) {
  std::vector<char> kept(names.size(), 1);
  std::vector<NameId> fewer;
  // The runs still to try, each [begin, end) of `names`, the last on top.
  std::vector<std::pair<std::size_t, std::size_t>> runs{{0, names.size()}};
  while (!runs.empty() && budget.spend(closure.cost())) {
    const auto [begin, end] = runs.back();
    runs.pop_back();
    fewer.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (kept[i] != 0 && (i < begin || i >= end)) {
        fewer.push_back(names[i]);
      }
    }
    if (closure.reach(fewer, names)) {
      std::fill(kept.begin() + static_cast<std::ptrdiff_t>(begin),
                kept.begin() + static_cast<std::ptrdiff_t>(end), 0);
    } else if (end - begin > 1) {
      const std::size_t middle = begin + (end - begin) / 2;
      runs.emplace_back(begin, middle);
      runs.emplace_back(middle, end);
    }
  }
  std::vector<NameId> key;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (kept[i] != 0) {
      key.push_back(names[i]);
    }
  }
  return key;
}

bool holds(std::span<const NameId> set, std::span<const NameId> key) {
  return std::includes(set.begin(), set.end(), key.begin(), key.end());
}

// K less one name that determines a name outside K, with that name.
std::optional<Violation> partial_dependence(SetClosure& closure, std::span<const NameId> names,
                                            const std::vector<NameId>& key, WorkBudget& budget) {
  for (std::size_t i = 0; i < key.size() && budget.spend(closure.cost()); ++i) {
    std::vector<NameId> within = key;
    within.erase(within.begin() + static_cast<std::ptrdiff_t>(i));
    closure.reach(within, names);
    for (const NameId id : names) {
      if (closure.reached(id) && !std::binary_search(key.begin(), key.end(), id)) {
        return Violation{within, id};
      }
    }
  }
  return std::nullopt;
}

ComponentForm form_with_sole_key(SetClosure& closure, std::span<const NameId> names,
                                 const std::vector<NameId>& key, WorkBudget& budget) {
  ComponentForm result{NormalForm::kBcnf, {{key}, true}, std::nullopt};
  const ChaseRules& rules = closure.cover_rules();
  for (std::size_t k = 0; k < rules.size(); ++k) {
    if (holds(rules.left(k), key)) {
      continue;
    }
    const std::vector<NameId> left(rules.left(k).begin(), rules.left(k).end());
    const auto right = rules.right(k);
    const auto nonprime = std::find_if(right.begin(), right.end(), [&](NameId id) {
      return !std::binary_search(key.begin(), key.end(), id);
    });
    if (nonprime != right.end()) {
      result.form = NormalForm::k2nf;
      result.violation = Violation{left, *nonprime};
      break;
    }
    if (!result.violation) {
      result.form = NormalForm::k3nf;
      result.violation = Violation{left, right.front()};
    }
  }
  if (result.form == NormalForm::k2nf) {
    if (auto partial = partial_dependence(closure, names, key, budget)) {
      result.form = NormalForm::k1nf;
      result.violation = std::move(partial);
    } else if (budget.out()) {
      result.form = NormalForm::kUndecided;
    }
  }
  return result;
}

}  // namespace

ComponentForm form_of_wide_part(SetClosure& closure, std::span<const NameId> names,
                                WorkBudget& budget, const std::function<LaneSuperkeys&()>& lanes) {
  if (const auto core = sole_key_candidate(closure, names);
      core && budget.spend(closure.cost()) && closure.reach(*core, names)) {
    return form_with_sole_key(closure, names, *core, budget);
  }
  ComponentForm result;
  const std::vector<NameId> key = some_key(closure, names, budget);
  if (budget.out()) {
    return result;
  }
  if (lanes) {
    if (auto form = form_by_primes(closure, lanes(), names, key, budget)) {
      return std::move(*form);
    }
  }
  result.keys.keys.push_back(key);
  return result;
}

}  // namespace fdp
