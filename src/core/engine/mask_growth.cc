#include "core/engine/mask_growth.h"

#include <algorithm>
#include <bit>

namespace fdp {
namespace {

constexpr std::uint32_t kTableTokens = 10;
// A table entry not yet computed: no contribution packs to it, since one of
// at most kTableTokens tokens packs below 2^kTableTokens.
constexpr std::uint16_t kUnknown = 0xFFFF;
constexpr std::uint32_t kNoTable = 0;
// The start of a component's inside rules before they are listed (before
// its first test, and after it), and when there are more than
// kMostInsideRules.
constexpr std::uint32_t kUnsearched = 0;
constexpr std::uint32_t kTestedOnce = 0xFFFFFFFD;
constexpr std::uint32_t kTooMany = 0xFFFFFFFE;
// At most this many contributions of larger components are remembered.
// A component with more dependences inside than this takes closures at once.
constexpr std::size_t kMostInsideRules = 256;

}  // namespace

template <typename Set>
MaskGrowthOf<Set>::MaskGrowthOf(const MaskSetsOf<Set>& masks, const TokenSets& tokens)
    : masks_(masks),
      tokens_(tokens),
      all_(masks.tokens, masks.left, masks.right),
      known_(masks.tokens),
      lanes_(known_, masks.tokens),
      seen_(masks.components.size()),
      seen_in_run_(masks.components.size()),
      inside_starts_(masks.components.size()),
      table_starts_(masks.components.size()) {
  known_.use_pool(masks.left, masks.right);
}

template <typename Set>
Set MaskGrowthOf<Set>::grow_from(const Set& start, const Set& y, bool stop_when_covered,
                                 bool close_first) {
  Set z = close_first ? known_.close(start, stop_when_covered ? y : full_set<Set>()) : start;
  decided_by_closure_ = close_first && stop_when_covered && within(y, z);
  if (decided_by_closure_) {
    return z;
  }
  if (++run_ == 0) {
    for (std::size_t c = 0; c < seen_in_run_.size(); ++c) {
      seen_in_run_[c] = 0;
    }
    run_ = 1;
  }
  if (stop_when_covered && visit_holders_of_missing(z, y)) {
    return z;
  }
  while (pass(z, y, stop_when_covered)) {
    if (stop_when_covered && within(y, z)) {
      break;
    }
  }
  return z;
}

template <typename Set>
bool MaskGrowthOf<Set>::visit_holders_of_missing(Set& z, const Set& y) {
  const bool skip_empty = all_.empty_closes_empty();
  bool grew = true;
  while (grew) {
    grew = false;
    for_each_token(y & ~z, [&](Token t) {
      const Set token = set_of_token<Set>(t);
      for (const std::uint32_t c : tokens_.components_with(t)) {
        if (within(token, z)) {
          return;  // a visit for an earlier token added it
        }
        const Set inside = z & masks_.components[c];
        if (needs_visit(c, inside, skip_empty)) {
          const Set added = contribution(c, inside) & ~z;
          z |= added;
          grew = grew || !is_empty(added);
        }
      }
    });
    if (within(y, z)) {
      return true;
    }
  }
  return false;
}

template <typename Set>
bool MaskGrowthOf<Set>::needs_visit(std::size_t component, const Set& inside, bool skip_empty) {
  if ((seen_in_run_[component] == run_ && inside == seen_[component]) ||
      inside == masks_.components[component] || (skip_empty && is_empty(inside))) {
    return false;
  }
  seen_in_run_[component] = run_;
  seen_[component] = inside;
  return true;
}

template <typename Set>
bool MaskGrowthOf<Set>::pass(Set& z, const Set& y, bool stop_when_covered) {
  bool grew = false;
  // A component that holds no token of z adds closure(∅) ∩ Ri: nothing
  // when the closure of the empty set is empty.
  const bool skip_empty = all_.empty_closes_empty();
  for (std::size_t c = 0; c < masks_.components.size(); ++c) {
    const Set& part = masks_.components[c];
    const Set inside = z & part;
    if (!needs_visit(c, inside, skip_empty)) {
      continue;
    }
    const Set added = contribution(c, inside) & ~z;
    if (!is_empty(added)) {
      z |= added;
      grew = true;
      if (stop_when_covered && (within(y, z) || visit_holders_of_missing(z, y))) {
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
    std::uint32_t& start = table_starts_[component];
    if (start == kNoTable) {
      start = static_cast<std::uint32_t>(tables_.size());
      tables_.resize(tables_.size() + (std::size_t{1} << size), kUnknown);
    }
    const std::size_t at = start + packed(inside, part);
    if (tables_[at] == kUnknown) {
      const Set added = computed_contribution(component, inside);
      tables_[at] = static_cast<std::uint16_t>(packed(added, part));
      return added;
    }
    return unpacked<Set>(tables_[at], part);
  }
  const auto c = static_cast<std::uint32_t>(component);
  if (const Set* known = memo_.find(inside, c)) {
    return *known;
  }
  const Set added = computed_contribution(component, inside);
  memo_.remember(inside, c, added);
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
  auto& [begin, end] = inside_starts_[component];
  // Listing the rules costs about what their test through adds_to does: in
  // a store with about a component per dependence, where most components
  // are tested once, a component is listed at its second test.
  if (begin == kUnsearched && 4 * masks_.components.size() >= 3 * masks_.left.size()) {
    begin = kTestedOnce;
    return all_.adds_to(inside);
  }
  if (begin == kUnsearched || begin == kTestedOnce) {
    const std::size_t first = inside_rules_.size();
    all_.within(masks_.components[component], inside_rules_);
    begin = static_cast<std::uint32_t>(first);
    end = static_cast<std::uint32_t>(inside_rules_.size());
    if (end - begin > kMostInsideRules) {
      begin = kTooMany;
      inside_rules_.resize(first);
    }
  }
  if (begin == kTooMany) {
    return all_.adds_to(inside);
  }
  const auto rules = std::span(inside_rules_).subspan(begin, end - begin);
  return std::any_of(rules.begin(), rules.end(), [&](std::uint32_t r) {
    return within(all_.left(r), inside) && !within(all_.right(r), inside);
  });
}

template class MaskGrowthOf<Mask>;
template class MaskGrowthOf<Bits<2>>;
template class MaskGrowthOf<Bits<3>>;
template class MaskGrowthOf<Bits<4>>;
template class MaskGrowthOf<Bits<5>>;
template class MaskGrowthOf<Bits<6>>;
template class MaskGrowthOf<Bits<8>>;
template class MaskGrowthOf<Bits<16>>;

}  // namespace fdp
