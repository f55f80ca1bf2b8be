/*
 * Stores outcomes compactly: one bit per dependence marks the lost ones, and only lost outcomes
 * are kept. A lost outcome is found again by counting the lost bits before it.
 */
#include "core/explain/outcome_list.h"

#include <bit>
#include <utility>

namespace fdp {
namespace {

const Outcome kPreserved{true, {}, {}};

}  // namespace

void OutcomeList::reserve(std::size_t count) {
  lost_bits_.reserve(count / kWordBits + 1);
  lost_before_.reserve(count / kWordBits + 1);
}

void OutcomeList::push_back(Outcome outcome) {
  if (size_ % kWordBits == 0) {
    lost_before_.push_back(lost_.size());
    lost_bits_.push_back(0);
  }
  if (!outcome.preserved) {
    lost_bits_.back() |= std::uint64_t{1} << (size_ % kWordBits);
    lost_.push_back(std::move(outcome));
  }
  ++size_;
}

const Outcome& OutcomeList::operator[](std::size_t i) const {
  if (preserved(i)) {
    return kPreserved;
  }
  // Example: i = 70 reads word 1 with below = 0b111111. It counts the lost among 64 to 69 and adds
  // lost_before_[1], the lost in word 0.
  const std::uint64_t below = (std::uint64_t{1} << (i % kWordBits)) - 1;
  const auto earlier = static_cast<std::size_t>(std::popcount(lost_bits_[i / kWordBits] & below));
  return lost_[lost_before_[i / kWordBits] + earlier];
}

}  // namespace fdp
