#pragma once

// MaskSets: the token sets of a store as bit sets (TokenSets: the k-th copy
// of a name is a token of its own), one word (Mask) for stores of at most 64
// tokens, as the dependency sets mined from real tables are, or a few words
// (Bits<W>, wide_bits.h) for wider ones. A set operation is then a word
// operation per word, exactly the token set operation it stands for.
//
// Cost: O(total names in all lists + lists x W) to build; 8 W bytes a list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sets/mask_bits.h"
#include "core/sets/token_sets.h"
#include "core/sets/wide_bits.h"

namespace fdp {

template <typename Set>
struct MaskSetsOf {
  std::size_t tokens = 0;
  std::vector<Set> components;                 // in input order
  std::vector<std::uint32_t> component_sizes;  // tokens in each
  std::vector<Set> left;                       // of each dependence, in input order
  std::vector<Set> right;
};

using MaskSets = MaskSetsOf<Mask>;

// The words of a Set.
template <typename Set>
constexpr std::size_t kWordsOf = sizeof(Set) / sizeof(std::uint64_t);

// The sets of `tokens` in `Set`, or nothing when it has more tokens than a
// Set holds.
template <typename Set = Mask>
std::optional<MaskSetsOf<Set>> mask_sets_of(const TokenSets& tokens);

// Whether sets of `words` words for every list of `tokens` stay within a
// bound on memory proportional to the lists' names: 32 bytes a name and 16
// a list (twice that with the rules made of them).
bool wide_sets_fit(const TokenSets& tokens, std::size_t words);

}  // namespace fdp
