#include "core/engine/mask_growth.h"

#include <algorithm>
#include <bit>

namespace fdp {
namespace {

constexpr std::uint32_t kTableTokens = 10;
// At most this many contributions of larger components are remembered.
constexpr std::size_t kMemoLimit = std::size_t{1} << 16;
// A component with more dependences inside than this takes closures at once.
constexpr std::size_t kMostInsideRules = 256;

// All ones: never a z ∩ Ri that needs a visit (it would be the whole
// component, which is skipped), nor the contribution of a component of at
// most kTableTokens tokens.
template <typename Set>
Set never() {
  return full_set<Set>();
}

}  // namespace

template <typename Set>
MaskGrowthOf<Set>::MaskGrowthOf(const MaskSetsOf<Set>& masks)
    : masks_(masks),
      all_(masks.tokens),
      known_(masks.tokens),
      lanes_(known_, masks.tokens),
      seen_(masks.components.size(), never<Set>()),
      inside_rules_(masks.components.size()),
      inside_state_(masks.components.size(), InsideRules::kUnsearched),
      tables_(masks.components.size()) {
  for (std::size_t i = 0; i < masks.left.size(); ++i) {
    all_.add(masks.left[i], masks.right[i]);
  }
}

template <typename Set>
Set MaskGrowthOf<Set>::grow(const Set& x, const Set& y, bool stop_when_covered) {
  Set z = known_.close(x, stop_when_covered ? y : never<Set>());
  if (stop_when_covered && within(y, z)) {
    return z;
  }
  std::fill(seen_.begin(), seen_.end(), never<Set>());
  while (pass(z, y, stop_when_covered)) {
    if (stop_when_covered && within(y, z)) {
      break;
    }
  }
  return z;
}

template <typename Set>
Set MaskGrowthOf<Set>::grow_traced(const Set& x, const Set& y, bool stop_when_covered,
                                   std::vector<Step>& steps) {
  Set z = x;
  if (stop_when_covered && within(y, z)) {
    return z;
  }
  std::fill(seen_.begin(), seen_.end(), never<Set>());
  for (std::size_t pass = 1;; ++pass) {
    bool grew = false;
    for (std::size_t c = 0; c < masks_.components.size(); ++c) {
      const Set& part = masks_.components[c];
      const Set inside = z & part;
      if (inside == seen_[c] || inside == part) {
        continue;
      }
      seen_[c] = inside;
      const Set added = contribution(c, inside) & ~z;
      if (is_empty(added)) {
        continue;
      }
      z |= added;
      grew = true;
      steps.push_back({pass, c, added});
      if (stop_when_covered && within(y, z)) {
        return z;
      }
    }
    if (!grew) {
      return z;
    }
  }
}

template <typename Set>
bool MaskGrowthOf<Set>::pass(Set& z, const Set& y, bool stop_when_covered) {
  bool grew = false;
  for (std::size_t c = 0; c < masks_.components.size(); ++c) {
    const Set& part = masks_.components[c];
    const Set inside = z & part;
    if (inside == seen_[c] || inside == part) {
      continue;
    }
    seen_[c] = inside;
    const Set added = contribution(c, inside) & ~z;
    if (!is_empty(added)) {
      z |= added;
      grew = true;
      if (stop_when_covered && within(y, z)) {
        return true;
      }
    }
  }
  return grew;
}

template <typename Set>
Set MaskGrowthOf<Set>::contribution(std::size_t component, const Set& inside) {
  const Set& part = masks_.components[component];
  const std::uint32_t size = masks_.component_sizes[component];
  if (size <= kTableTokens) {
    std::vector<Set>& table = tables_[component];
    if (table.empty()) {
      table.assign(std::size_t{1} << size, never<Set>());
    }
    Set& entry = table[packed(inside, part)];
    if (entry == never<Set>()) {
      entry = computed_contribution(component, inside);
    }
    return entry;
  }
  const MemoKey key{inside, static_cast<std::uint32_t>(component)};
  if (const auto known = memo_.find(key); known != memo_.end()) {
    return known->second;
  }
  const Set added = computed_contribution(component, inside);
  if (memo_.size() < kMemoLimit) {
    memo_.emplace(key, added);
  }
  return added;
}

template <typename Set>
Set MaskGrowthOf<Set>::computed_contribution(std::size_t component, const Set& inside) {
  if (!fires_inside(component, inside)) {
    return Set{};
  }
  const Set& part = masks_.components[component];
  const Set added = all_.close(inside, part) & part & ~inside;
  if (!is_empty(added)) {
    known_.add(inside, inside | added);
  }
  return added;
}

template <typename Set>
bool MaskGrowthOf<Set>::fires_inside(std::size_t component, const Set& inside) {
  std::vector<std::uint32_t>& rules = inside_rules_[component];
  if (inside_state_[component] == InsideRules::kUnsearched) {
    all_.within(masks_.components[component], rules);
    inside_state_[component] = InsideRules::kListed;
    if (rules.size() > kMostInsideRules) {
      inside_state_[component] = InsideRules::kTooMany;
      std::vector<std::uint32_t>().swap(rules);
    }
  }
  if (inside_state_[component] == InsideRules::kTooMany) {
    return true;
  }
  return std::any_of(rules.begin(), rules.end(), [&](std::uint32_t r) {
    return within(all_.left(r), inside) && !within(all_.right(r), inside);
  });
}

template class MaskGrowthOf<Mask>;
template class MaskGrowthOf<Bits<2>>;
template class MaskGrowthOf<Bits<4>>;
template class MaskGrowthOf<Bits<8>>;
template class MaskGrowthOf<Bits<16>>;

}  // namespace fdp
