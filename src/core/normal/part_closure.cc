/*
 * Maps a part's bit mask back to its names, lowest bit first, clearing one bit each step.
 */
#include "core/normal/part_closure.h"

#include <bit>

namespace fdp {

std::vector<NameId> PartClosure::ids(Mask set) const {
  std::vector<NameId> out;
  out.reserve(static_cast<std::size_t>(std::popcount(set)));
  for (; set != 0; set &= set - 1) {
    out.push_back(names_[static_cast<std::size_t>(std::countr_zero(set))]);
  }
  return out;
}

}  // namespace fdp
