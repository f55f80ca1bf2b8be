#pragma once

// Sets of small numbers as words of bits, bit i of word i / 64 standing for
// i: the chase's scratch and bookkeeping sets (rules to wake, rows holding
// the distinguished symbol), sized once and never grown.
//
// Cost: O(1) to set, clear or test a bit; walking a range of b bits costs
// b / 64 words plus one step per bit set.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fdp {

inline constexpr std::size_t kWordBits = 64;

constexpr std::size_t words_for(std::size_t bits) { return (bits + kWordBits - 1) / kWordBits; }

inline void set_bit(std::span<std::uint64_t> words, std::size_t i) {
  words[i / kWordBits] |= std::uint64_t{1} << (i % kWordBits);
}
inline void clear_bit(std::span<std::uint64_t> words, std::size_t i) {
  words[i / kWordBits] &= ~(std::uint64_t{1} << (i % kWordBits));
}

// Calls on_bit(i) for each bit i set in begin .. end - 1, ascending. Each
// word is read before its bits are handed out, so on_bit may clear bits it
// has been handed.
template <typename OnBit>
void for_each_bit(std::span<const std::uint64_t> words, std::size_t begin, std::size_t end,
                  OnBit&& on_bit) {
  if (begin >= end) {
    return;
  }
  const std::size_t last = (end - 1) / kWordBits;
  for (std::size_t w = begin / kWordBits; w <= last; ++w) {
    std::uint64_t word = words[w];
    if (w == begin / kWordBits) {
      word &= ~std::uint64_t{0} << (begin % kWordBits);
    }
    if (w == last && end % kWordBits != 0) {
      word &= ~(~std::uint64_t{0} << (end % kWordBits));
    }
    while (word != 0) {
      on_bit(w * kWordBits + static_cast<std::size_t>(std::countr_zero(word)));
      word &= word - 1;
    }
  }
}

}  // namespace fdp
