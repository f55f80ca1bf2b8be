#include "core/sets/mask_rules.h"

#include <bit>

namespace fdp {

MaskRules::MaskRules(std::size_t tokens) : tokens_(tokens) {}

void MaskRules::add(Mask left, Mask right) {
  if ((right & ~left) == 0) {
    return;
  }
  const std::size_t rule = left_.size();
  if (rule % 64 == 0) {
    with_.resize(with_.size() + tokens_, 0);
  }
  left_.push_back(left);
  right_.push_back(right);
  on_left_ |= left;
  Mask* with = &with_[rule / 64 * tokens_];
  for (; left != 0; left &= left - 1) {
    with[std::countr_zero(left)] |= Mask{1} << (rule % 64);
  }
}

bool MaskRules::sweep(Mask& reached, Mask target) {
  bool fired_any = false;
  for (std::size_t w = 0; w < fired_.size(); ++w) {
    const Mask* with = &with_[w * tokens_];
    Mask blocked = fired_[w];
    for (Mask out = on_left_ & ~reached; out != 0; out &= out - 1) {
      blocked |= with[std::countr_zero(out)];
    }
    Mask fresh = ~blocked;
    if (fresh == 0) {
      continue;
    }
    fired_[w] |= fresh;
    fired_any = true;
    for (; fresh != 0; fresh &= fresh - 1) {
      reached |= right_[w * 64 + static_cast<std::size_t>(std::countr_zero(fresh))];
    }
    if ((target & ~reached) == 0) {
      return true;
    }
  }
  return fired_any;
}

void MaskRules::within(Mask set, std::vector<std::uint32_t>& rules) const {
  const std::size_t words = (left_.size() + 63) / 64;
  for (std::size_t w = 0; w < words; ++w) {
    const Mask* with = &with_[w * tokens_];
    Mask blocked = 0;
    for (Mask out = on_left_ & ~set; out != 0; out &= out - 1) {
      blocked |= with[std::countr_zero(out)];
    }
    for (Mask inside = ~blocked; inside != 0; inside &= inside - 1) {
      const std::size_t rule = w * 64 + static_cast<std::size_t>(std::countr_zero(inside));
      if (rule >= left_.size()) {
        break;
      }
      rules.push_back(static_cast<std::uint32_t>(rule));
    }
  }
}

Mask MaskRules::close(Mask from, Mask enough) {
  Mask reached = from;
  if ((enough & ~reached) == 0 || left_.empty()) {
    return reached;
  }
  // Bits past the last rule count as fired, so they never fire.
  fired_.assign((left_.size() + 63) / 64, 0);
  if (const std::size_t used = left_.size() % 64; used != 0) {
    fired_.back() = ~Mask{0} << used;
  }
  while (sweep(reached, enough) && (enough & ~reached) != 0) {
  }
  return reached;
}

}  // namespace fdp
