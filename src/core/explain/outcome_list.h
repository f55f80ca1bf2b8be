#pragma once

// OutcomeList: the outcome of every dependence, in input order, as the
// writers read it. No writer reads what z reached for a preserved
// dependence, so a preserved one is kept as one bit and read back with
// `reached` and `missing` empty; a lost one keeps its whole Outcome.
//
// Memory: n / 8 bytes and a word per 64 dependences for n of them, plus the
// lost outcomes, where a vector of every Outcome takes 56 bytes each (11 MB,
// all of it touched, on 200,000 preserved dependences). `operator[]` costs
// O(1): a bit, and for a lost one a count of the lost before it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/engine/outcome.h"

namespace fdp {

class OutcomeList {
 public:
  // Makes room for `count` outcomes in all.
  void reserve(std::size_t count);
  // Appends the outcome of the next dependence.
  void push_back(Outcome outcome);

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] bool preserved(std::size_t i) const {
    return (lost_bits_[i / kWordBits] >> (i % kWordBits) & 1U) == 0;
  }
  // Outcome i; requires i < size().
  [[nodiscard]] const Outcome& operator[](std::size_t i) const;

 private:
  static constexpr std::size_t kWordBits = 64;

  // Bit i % 64 of word i / 64 is set when dependence i is lost.
  std::vector<std::uint64_t> lost_bits_;
  // For each word, the lost dependences in the words before it.
  std::vector<std::size_t> lost_before_;
  // The lost outcomes, in input order.
  std::vector<Outcome> lost_;
  std::size_t size_ = 0;
};

}  // namespace fdp
