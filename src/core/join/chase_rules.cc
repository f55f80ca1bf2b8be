/*
 * Builds the chase's rules from the chased dependences, then indexes them by left names. Each
 * dependence's two sides are deduplicated and sorted, with left names dropped from the right, and
 * a rule whose right side comes out empty is skipped. index_by_left_names then sorts rule numbers
 * into one flat array by left name, counting-sort style, and keeps each left name's place there.
 */
#include "core/join/chase_rules.h"

#include <algorithm>
#include <numeric>

#include "core/sets/stamp_set.h"

namespace fdp {

ChaseRules::ChaseRules(const Dependence& store, std::span<const std::uint32_t> chased) {
  std::vector<NameId> side;
  StampSet seen(store.names().size());
  for (const std::uint32_t i : chased) {
    // seen is cleared once per dependence, so a right name already on the left is skipped: A B ->
    // B C gives left A B, right C.
    seen.clear();
    side.clear();
    for (const NameId id : store.left_sides()[i]) {
      if (seen.insert(id)) {
        side.push_back(id);
      }
    }
    const std::size_t left_size = side.size();
    for (const NameId id : store.right_sides()[i]) {
      if (seen.insert(id)) {
        side.push_back(id);
      }
    }
    if (side.size() == left_size) {
      continue;
    }
    const auto middle = side.begin() + static_cast<std::ptrdiff_t>(left_size);
    std::sort(side.begin(), middle);
    std::sort(middle, side.end());
    std::for_each(side.begin(), middle, [this](NameId id) { left_.push(id); });
    std::for_each(middle, side.end(), [this](NameId id) { right_.push(id); });
    left_.close_list();
    right_.close_list();
    dependence_.push_back(i);
  }
  index_by_left_names(store.names().size());
}

void ChaseRules::index_by_left_names(std::size_t names) {
  // Counts go one slot up, so the partial sum makes waiting_begin_[n] the start of name n's places
  // and the last entry the total.
  waiting_begin_.assign(names + 1, 0);
  for (std::size_t k = 0; k < left_.size(); ++k) {
    for (const NameId id : left_[k]) {
      ++waiting_begin_[id + 1];
    }
  }
  std::partial_sum(waiting_begin_.begin(), waiting_begin_.end(), waiting_begin_.begin());
  waiting_.resize(left_.total_names());
  left_places_.reserve(left_.total_names());
  // fill[id] is the next free place for id; taking rules in ascending k keeps each waiting_on list
  // ascending.
  std::vector<std::size_t> fill(waiting_begin_.begin(), waiting_begin_.end() - 1);
  for (std::size_t k = 0; k < left_.size(); ++k) {
    for (const NameId id : left_[k]) {
      left_places_.push_back(fill[id]);
      waiting_[fill[id]++] = static_cast<std::uint32_t>(k);
    }
  }
}

}  // namespace fdp
