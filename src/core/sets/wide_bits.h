#pragma once

// Bits<W>: a set of at most 64 W tokens as W words, bit t of word t / 64
// standing for token t; the wide sibling of Mask (mask_bits.h). Both have
// the same operators (&, |, ~, ^, ==) and the free functions below, so that
// the mask engines, written once over a set type, work on either, and a set
// operation stays exactly the token set operation it stands for. The width
// is chosen once per store (Preservation::bit_engine_of): the fewest of 1
// to 6 or 8 words that hold its tokens.
//
// Cost: W word operations per set operation; iterating a set costs W plus
// one step per token it holds.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/sets/mask_bits.h"

namespace fdp {

template <std::size_t W>
struct Bits {
  std::array<std::uint64_t, W> words{};

  Bits& operator&=(const Bits& other) {
    for (std::size_t k = 0; k < W; ++k) {
      words[k] &= other.words[k];
    }
    return *this;
  }
  Bits& operator|=(const Bits& other) {
    for (std::size_t k = 0; k < W; ++k) {
      words[k] |= other.words[k];
    }
    return *this;
  }
  Bits& operator^=(const Bits& other) {
    for (std::size_t k = 0; k < W; ++k) {
      words[k] ^= other.words[k];
    }
    return *this;
  }
  friend Bits operator&(Bits a, const Bits& b) { return a &= b; }
  friend Bits operator|(Bits a, const Bits& b) { return a |= b; }
  friend Bits operator^(Bits a, const Bits& b) { return a ^= b; }
  friend Bits operator~(Bits a) {
    for (std::uint64_t& word : a.words) {
      word = ~word;
    }
    return a;
  }
  // A loop of word compares, which the compiler keeps inline (the
  // defaulted one calls memcmp, a call per compare in the z loop).
  bool operator==(const Bits& other) const {
    std::uint64_t differ = 0;
    for (std::size_t k = 0; k < W; ++k) {
      differ |= words[k] ^ other.words[k];
    }
    return differ == 0;
  }
};

// The largest store a wide set holds, in tokens; larger ones go to the
// token-list engine.
constexpr std::size_t kMostWideTokens = std::size_t{64} * 16;

// The set of token t alone (t below the set's width).
template <typename Set>
Set set_of_token(Token t) {
  if constexpr (std::is_same_v<Set, Mask>) {
    return token_bit(t);
  } else {
    Set set{};
    set.words[t / 64] = std::uint64_t{1} << (t % 64);
    return set;
  }
}

// The set of every token: bits past the store's tokens included.
template <typename Set>
Set full_set() {
  return ~Set{};
}

inline bool is_empty(Mask set) { return set == 0; }
template <std::size_t W>
bool is_empty(const Bits<W>& set) {
  return std::all_of(set.words.begin(), set.words.end(),
                     [](std::uint64_t word) { return word == 0; });
}

// Whether every token of a lies in b.
template <typename Set>
bool within(const Set& a, const Set& b) {
  return is_empty(a & ~b);
}
// The words of a set ORed into one: bit b set when the set holds a token
// t with t % 64 == b. A subset's fold lies within the set's.
template <typename Set>
Mask folded(const Set& set) {
  if constexpr (std::is_same_v<Set, Mask>) {
    return set;
  } else {
    Mask fold = 0;
    for (const std::uint64_t word : set.words) {
      fold |= word;
    }
    return fold;
  }
}

// The same as one loop of words with no temporary sets, which the compiler
// keeps inline (the general one is a call on the wide sets).
template <std::size_t W>
bool within(const Bits<W>& a, const Bits<W>& b) {
  std::uint64_t outside = 0;
  for (std::size_t k = 0; k < W; ++k) {
    outside |= a.words[k] & ~b.words[k];
  }
  return outside == 0;
}

inline bool holds(Mask set, Token t) { return (set >> t & 1U) != 0; }
template <std::size_t W>
bool holds(const Bits<W>& set, Token t) {
  return (set.words[t / 64] >> (t % 64) & 1U) != 0;
}

inline std::size_t token_count_of(Mask set) { return bit_count(set); }
template <std::size_t W>
std::size_t token_count_of(const Bits<W>& set) {
  std::size_t count = 0;
  for (const std::uint64_t word : set.words) {
    count += bit_count(word);
  }
  return count;
}

// Calls on_token(t) for each token of `set`, ascending.
template <typename OnToken>
void for_each_token(Mask set, OnToken&& on_token) {
  for (; set != 0; set &= set - 1) {
    on_token(static_cast<Token>(std::countr_zero(set)));
  }
}
template <std::size_t W, typename OnToken>
void for_each_token(const Bits<W>& set, OnToken&& on_token) {
  for (std::size_t k = 0; k < W; ++k) {
    for (std::uint64_t word = set.words[k]; word != 0; word &= word - 1) {
      on_token(static_cast<Token>(64 * k + static_cast<std::size_t>(std::countr_zero(word))));
    }
  }
}

// The bits of `set` at the positions of `part`'s tokens, packed from bit 0,
// as packed() does for masks.
template <std::size_t W>
std::size_t packed(const Bits<W>& set, const Bits<W>& part) {
  std::size_t index = 0;
  int k = 0;
  for (std::size_t w = 0; w < W; ++w) {
    for (std::uint64_t rest = part.words[w]; rest != 0; rest &= rest - 1, ++k) {
      index |= static_cast<std::size_t>(set.words[w] >> std::countr_zero(rest) & 1U) << k;
    }
  }
  return index;
}

// The subset of `part` whose bits packed() gives `index`: the inverse of
// packed(set, part) on the subsets of `part`.
template <typename Set>
Set unpacked(std::size_t index, const Set& part) {
  Set set{};
  for_each_token(part, [&](Token t) {
    if ((index & 1U) != 0) {
      set |= set_of_token<Set>(t);
    }
    index >>= 1U;
  });
  return set;
}

// A hash of a set, for memo tables.
inline std::size_t hash_of_set(Mask set) {
  return static_cast<std::size_t>(set * 0x9e3779b97f4a7c15ULL);
}
template <std::size_t W>
std::size_t hash_of_set(const Bits<W>& set) {
  std::uint64_t h = 0;
  for (const std::uint64_t word : set.words) {
    h = (h ^ word) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
  }
  return static_cast<std::size_t>(h);
}

}  // namespace fdp
