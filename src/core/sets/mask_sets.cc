#include "core/sets/mask_sets.h"

namespace fdp {
namespace {

Mask mask_of(std::span<const Token> list) {
  Mask mask = 0;
  for (const Token t : list) {
    mask |= token_bit(t);
  }
  return mask;
}

}  // namespace

std::optional<MaskSets> mask_sets_of(const TokenSets& tokens) {
  if (tokens.token_count() > MaskSets::kMostTokens) {
    return std::nullopt;
  }
  MaskSets masks;
  masks.tokens = tokens.token_count();
  masks.components.reserve(tokens.component_count());
  for (std::size_t c = 0; c < tokens.component_count(); ++c) {
    masks.components.push_back(mask_of(tokens.component(c)));
    masks.component_sizes.push_back(static_cast<std::uint32_t>(tokens.component(c).size()));
  }
  masks.left.reserve(tokens.dependence_count());
  masks.right.reserve(tokens.dependence_count());
  for (std::size_t i = 0; i < tokens.dependence_count(); ++i) {
    masks.left.push_back(mask_of(tokens.left(i)));
    masks.right.push_back(mask_of(tokens.right(i)));
  }
  return masks;
}

}  // namespace fdp
