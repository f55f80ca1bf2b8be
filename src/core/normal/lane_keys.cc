/*
 * Shrinks up to 64 superkeys to keys in step with one another. At step i, every superkey whose
 * order reaches i is tested without its i-th name, and all these tests go to one
 * LaneSuperkeys::holding call against `names`. The name is dropped wherever the rest still
 * determines the part. The flags in `in` carry what each order still keeps from one step to the
 * next, and the keys are those flags' names plus `kept`, sorted.
 */
#include "core/normal/lane_keys.h"

#include <algorithm>
#include <cstddef>

namespace fdp {

std::optional<std::vector<std::vector<NameId>>> keys_in_lanes(
    LaneSuperkeys& lanes, std::span<const NameId> names,
    std::span<const std::vector<NameId>> orders, std::span<const std::vector<NameId>> kept,
    WorkBudget& budget) {
  std::vector<std::vector<char>> in(orders.size());
  std::size_t longest = 0;
  for (std::size_t k = 0; k < orders.size(); ++k) {
    in[k].assign(orders[k].size(), 1);
    longest = std::max(longest, orders[k].size());
  }
  std::vector<std::vector<NameId>> tests;
  std::vector<std::size_t> lane_of;
  for (std::size_t step = 0; step < longest; ++step) {
    tests.clear();
    lane_of.clear();
    for (std::size_t k = 0; k < orders.size(); ++k) {
      if (step >= orders[k].size()) {
        continue;
      }
      std::vector<NameId> fewer = kept[k];
      for (std::size_t i = 0; i < orders[k].size(); ++i) {
        if (in[k][i] != 0 && i != step) {
          fewer.push_back(orders[k][i]);
        }
      }
      budget.spend(fewer.size() + 1);
      tests.push_back(std::move(fewer));
      lane_of.push_back(k);
    }
    const Mask held = lanes.holding(tests, names);
    if (!budget.spend(lanes.last_work())) {
      return std::nullopt;
    }
    for (std::size_t s = 0; s < tests.size(); ++s) {
      // Bit s is tests[s], not lane s, since orders too short for this step add no test; for
      // example, orders of sizes 1 and 3 at step 2 test lane 1 only, at bit 0.
      if ((held >> s & 1U) != 0) {
        in[lane_of[s]][step] = 0;
      }
    }
  }
  std::vector<std::vector<NameId>> keys(orders.size());
  for (std::size_t k = 0; k < orders.size(); ++k) {
    keys[k] = kept[k];
    for (std::size_t i = 0; i < orders[k].size(); ++i) {
      if (in[k][i] != 0) {
        keys[k].push_back(orders[k][i]);
      }
    }
    std::sort(keys[k].begin(), keys[k].end());
  }
  return keys;
}

}  // namespace fdp
