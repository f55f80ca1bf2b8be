/*
 * Tests up to 64 sets of names for superkeys at once. The constructor sorts the rules into padded
 * rows and flat lists, and holding seeds each name's word with the bits of the sets that hold it.
 * Sweeps then repeat until every lane holds the goal or a sweep adds nothing.
 */
#include "core/normal/lane_superkeys.h"

#include <algorithm>

namespace fdp {

LaneSuperkeys::LaneSuperkeys(const ChaseRules& rules, std::size_t names) : lanes_(names + 1, 0) {
  const auto padding = static_cast<NameId>(names);
  for (std::size_t k = 0; k < rules.size(); ++k) {
    if (rules.left(k).size() <= kRowLeft && rules.right(k).size() == 1) {
      // Unused left slots hold the padding id, whose word is the last one; holding sets it to all
      // ones, so those ANDs change nothing.
      Row row{{padding, padding, padding, padding}, rules.right(k).front()};
      std::copy(rules.left(k).begin(), rules.left(k).end(), row.left.begin());
      rows_.push_back(row);
      continue;
    }
    names_.insert(names_.end(), rules.left(k).begin(), rules.left(k).end());
    // starts_ begins at 0, so rule r's two end offsets land at 2r+1 and 2r+2.
    starts_.push_back(static_cast<std::uint32_t>(names_.size()));
    names_.insert(names_.end(), rules.right(k).begin(), rules.right(k).end());
    starts_.push_back(static_cast<std::uint32_t>(names_.size()));
  }
}

bool LaneSuperkeys::sweep(Mask open) {
  bool grew = false;
  for (const Row& row : rows_) {
    const Mask fire = open & lanes_[row.left[0]] & lanes_[row.left[1]] & lanes_[row.left[2]] &
                      lanes_[row.left[3]];
    Mask& lanes = lanes_[row.right];
    if ((fire & ~lanes) != 0) {
      lanes |= fire;
      grew = true;
    }
  }
  work_ += 2 * rows_.size();
  const std::size_t rules = (starts_.size() - 1) / 2;
  for (std::size_t r = 0; r < rules; ++r) {
    Mask fire = open;
    const std::uint32_t middle = starts_[2 * r + 1];
    std::uint32_t k = starts_[2 * r];
    for (; k < middle && fire != 0; ++k) {
      fire &= lanes_[names_[k]];
    }
    work_ += k - starts_[2 * r] + 1;
    if (fire == 0) {
      continue;
    }
    for (k = middle; k < starts_[2 * r + 2]; ++k) {
      Mask& lanes = lanes_[names_[k]];
      grew = grew || (fire & ~lanes) != 0;
      lanes |= fire;
    }
    work_ += starts_[2 * r + 2] - middle;
  }
  return grew;
}

Mask LaneSuperkeys::lanes_holding(std::span<const NameId> goal, Mask open) const {
  Mask held = open;
  for (const NameId id : goal) {
    held &= lanes_[id];
  }
  return held;
}

Mask LaneSuperkeys::holding(std::span<const std::vector<NameId>> from,
                            std::span<const NameId> goal) {
  std::fill(lanes_.begin(), lanes_.end(), 0);
  lanes_.back() = ~Mask{0};
  work_ = lanes_.size() + goal.size();
  for (std::size_t k = 0; k < from.size(); ++k) {
    for (const NameId id : from[k]) {
      lanes_[id] |= Mask{1} << k;
    }
  }
  // Shifting by 64 is undefined, so a full 64 sets take the whole word.
  const Mask all = from.size() >= kLanes ? ~Mask{0} : (Mask{1} << from.size()) - 1;
  Mask held = lanes_holding(goal, all);
  // Only lanes not yet holding the goal stay open to the sweep, so a lane stops growing once it
  // reaches the goal.
  while (held != all && sweep(all & ~held)) {
    held |= lanes_holding(goal, all & ~held);
    work_ += goal.size();
  }
  return held;
}

}  // namespace fdp
