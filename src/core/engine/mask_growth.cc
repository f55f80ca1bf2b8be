#include "core/engine/mask_growth.h"

#include <algorithm>
#include <bit>

namespace fdp {
namespace {

constexpr Mask kNever = ~Mask{0};
// No contribution is all ones: it lies within a component of at most
// kTableTokens tokens.
constexpr Mask kUnknown = ~Mask{0};
constexpr std::uint32_t kTableTokens = 10;
// At most this many contributions of larger components are remembered.
constexpr std::size_t kMemoLimit = std::size_t{1} << 16;
// A component with more dependences inside than this takes closures at once.
constexpr std::size_t kMostInsideRules = 256;

}  // namespace

MaskGrowth::MaskGrowth(const MaskSets& masks)
    : masks_(masks),
      all_(masks.tokens),
      known_(masks.tokens),
      seen_(masks.components.size(), kNever),
      inside_rules_(masks.components.size()),
      inside_state_(masks.components.size(), InsideRules::kUnsearched),
      tables_(masks.components.size()) {
  for (std::size_t i = 0; i < masks.left.size(); ++i) {
    all_.add(masks.left[i], masks.right[i]);
  }
}

Mask MaskGrowth::grow(Mask x, Mask y, bool stop_when_covered) {
  Mask z = known_.close(x, stop_when_covered ? y : kNever);
  if (stop_when_covered && (y & ~z) == 0) {
    return z;
  }
  std::fill(seen_.begin(), seen_.end(), kNever);
  while (pass(z, y, stop_when_covered)) {
    if (stop_when_covered && (y & ~z) == 0) {
      break;
    }
  }
  return z;
}

bool MaskGrowth::pass(Mask& z, Mask y, bool stop_when_covered) {
  bool grew = false;
  for (std::size_t c = 0; c < masks_.components.size(); ++c) {
    const Mask part = masks_.components[c];
    const Mask inside = z & part;
    if (inside == seen_[c] || inside == part) {
      continue;
    }
    seen_[c] = inside;
    const Mask added = contribution(c, inside) & ~z;
    if (added != 0) {
      z |= added;
      grew = true;
      if (stop_when_covered && (y & ~z) == 0) {
        return true;
      }
    }
  }
  return grew;
}

Mask MaskGrowth::contribution(std::size_t component, Mask inside) {
  const Mask part = masks_.components[component];
  const std::uint32_t size = masks_.component_sizes[component];
  if (size <= kTableTokens) {
    std::vector<Mask>& table = tables_[component];
    if (table.empty()) {
      table.assign(std::size_t{1} << size, kUnknown);
    }
    Mask& entry = table[packed(inside, part)];
    if (entry == kUnknown) {
      entry = computed_contribution(component, inside);
    }
    return entry;
  }
  const MemoKey key{inside, static_cast<std::uint32_t>(component)};
  if (const auto known = memo_.find(key); known != memo_.end()) {
    return known->second;
  }
  const Mask added = computed_contribution(component, inside);
  if (memo_.size() < kMemoLimit) {
    memo_.emplace(key, added);
  }
  return added;
}

Mask MaskGrowth::computed_contribution(std::size_t component, Mask inside) {
  if (!fires_inside(component, inside)) {
    return 0;
  }
  const Mask part = masks_.components[component];
  const Mask added = all_.close(inside, part) & part & ~inside;
  if (added != 0) {
    known_.add(inside, inside | added);
  }
  return added;
}

bool MaskGrowth::fires_inside(std::size_t component, Mask inside) {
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
    return (all_.left(r) & ~inside) == 0 && (all_.right(r) & ~inside) != 0;
  });
}

}  // namespace fdp
