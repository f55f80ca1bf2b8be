#pragma once

// MaskSets: the token sets of a store as 64-bit masks, for stores of at most
// 64 tokens (TokenSets: the k-th copy of a name is a token of its own), as
// the dependency sets mined from real tables are. A set operation is then one
// word operation, exactly the token set operation it stands for.
//
// Cost: O(total names in all lists) to build; 8 bytes a list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sets/mask_bits.h"
#include "core/sets/token_sets.h"

namespace fdp {

struct MaskSets {
  static constexpr std::size_t kMostTokens = 64;

  std::size_t tokens = 0;
  std::vector<Mask> components;                // in input order
  std::vector<std::uint32_t> component_sizes;  // tokens in each
  std::vector<Mask> left;                      // of each dependence, in input order
  std::vector<Mask> right;
};

// The masks of `tokens`, or nothing when it has more than 64 tokens.
std::optional<MaskSets> mask_sets_of(const TokenSets& tokens);

}  // namespace fdp
