#pragma once

// Mask: a set of at most 64 tokens as one word, bit t standing for token t,
// and the two bit operations that the mask engines share. Every operation
// here is a handful of word operations, at most one per bit of its argument.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/sets/token_sets.h"

namespace fdp {

using Mask = std::uint64_t;

// The most tokens a Mask holds.
constexpr std::size_t kMaskTokens = 64;

// The bit of token t (t < 64).
inline Mask token_bit(Token t) { return Mask{1} << t; }

// The number of bits set in `word`, as a few word operations in line: the
// package runs on any x86-64, whose base set has no instruction for it, and
// std::popcount is then a call into the runtime library.
inline std::size_t bit_count(Mask word) {
  word -= (word >> 1U) & 0x5555555555555555ULL;
  word = (word & 0x3333333333333333ULL) + ((word >> 2U) & 0x3333333333333333ULL);
  word = (word + (word >> 4U)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<std::size_t>((word * 0x0101010101010101ULL) >> 56U);
}

// The bits of `set` at the positions of `part`'s bits, packed from bit 0:
// the index of set ∩ part among the subsets of `part`, for tables over them.
inline std::size_t packed(Mask set, Mask part) {
  std::size_t index = 0;
  for (int k = 0; part != 0; part &= part - 1, ++k) {
    index |= static_cast<std::size_t>(set >> std::countr_zero(part) & 1U) << k;
  }
  return index;
}

}  // namespace fdp
