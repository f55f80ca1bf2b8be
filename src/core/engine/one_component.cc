/*
 * Decides whether one component holds every token of a dependence's two sides: by bit masks of the
 * holding components when there are at most 64 components, else by a WithinComponent callback when
 * one is given, else by counting holders per component.
 */
#include "core/engine/one_component.h"

#include <algorithm>
#include <utility>

namespace fdp {
namespace {

constexpr std::size_t kMostMaskedComponents = 64;

// Whether the count decides: many components and no bit sets.
bool counts(const TokenSets& tokens, const WithinComponent& within) {
  return tokens.component_count() > kMostMaskedComponents && !within;
}

}  // namespace

OneComponent::OneComponent(const TokenSets& tokens, const MaskSets* masks)
    : OneComponent(tokens, masks != nullptr ? within_by_sets(*masks) : WithinComponent()) {}

OneComponent::OneComponent(const TokenSets& tokens, WithinComponent within)
    : tokens_(tokens),
      within_(std::move(within)),
      in_union_(counts(tokens, within_) ? tokens.token_count() : 0),
      holds_(counts(tokens, within_) ? tokens.component_count() : 0) {
  const std::size_t components = tokens.component_count();
  if (components <= kMostMaskedComponents / 2) {
    // With no components the vector stays empty, since holds returns false before reading it.
    narrow_holders_.assign(components == 0 ? 0 : tokens.token_count(), 0);
  } else if (components <= kMostMaskedComponents) {
    holder_masks_.assign(tokens.token_count(), 0);
  }
  // Bit c of a token's holder word is set for each component c containing it; a token in
  // components 0 and 3 gets 0b1001.
  for (std::size_t c = 0; c < components && components <= kMostMaskedComponents; ++c) {
    for (const Token t : tokens.component(c)) {
      if (components <= kMostMaskedComponents / 2) {
        narrow_holders_[t] |= std::uint32_t{1} << c;
      } else {
        holder_masks_[t] |= Mask{1} << c;
      }
    }
  }
}

bool OneComponent::holds(std::size_t i) {
  const std::size_t components = tokens_.component_count();
  if (components == 0) {
    return false;
  }
  if (components <= kMostMaskedComponents / 2) {
    return holds_by_holders(i, narrow_holders_);
  }
  if (components <= kMostMaskedComponents) {
    return holds_by_holders(i, holder_masks_);
  }
  return within_ ? holds_by_token_masks(i) : holds_by_count(i);
}

template <typename Holders>
bool OneComponent::holds_by_holders(std::size_t i, const std::vector<Holders>& holders) const {
  // Starts as all ones and ANDs in each token's holders, so a nonzero result means some component
  // holds every token of both sides.
  auto common = static_cast<Holders>(~Holders{0});
  for (const auto side : {tokens_.left(i), tokens_.right(i)}) {
    for (const Token t : side) {
      common &= holders[t];
    }
  }
  return common != 0;
}

bool OneComponent::holds_by_token_masks(std::size_t i) const {
  // Passes the callback the shortest holder list among all tokens, since a component holding the
  // dependence must appear in every token's list.
  std::span<const std::uint32_t> fewest = tokens_.components_with(tokens_.left(i).front());
  for (const auto side : {tokens_.left(i), tokens_.right(i)}) {
    for (const Token t : side) {
      const auto holders = tokens_.components_with(t);
      fewest = holders.size() < fewest.size() ? holders : fewest;
    }
  }
  return within_(i, fewest);
}

bool OneComponent::holds_by_count(std::size_t i) {
  in_union_.clear();
  union_.clear();
  for (const auto side : {tokens_.left(i), tokens_.right(i)}) {
    for (const Token t : side) {
      if (in_union_.insert(t)) {
        union_.push_back(t);
      }
    }
  }
  holds_.clear();
  const auto need = static_cast<std::uint32_t>(union_.size());
  for (const Token t : union_) {
    for (const std::uint32_t c : tokens_.components_with(t)) {
      // Each distinct token raises the count of every component holding it; a component reaching
      // need holds all of X ∪ Y, so X={a}, Y={b} needs 2.
      if (++holds_.at(c, 0) == need) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace fdp
