#include "core/join/key_row.h"

#include <vector>

#include "core/sets/stamp_set.h"

namespace fdp {
namespace {

// Closures of sets of names under the rules, each counting how many names
// of R it holds, and how many of the names of R that no rule's right side
// holds: a closure gains only names of right sides, so a start that lacks
// one of those never holds R, and is answered without closing it.
class Closures {
 public:
  Closures(const Dependence& store, const ChaseRules& rules)
      : rules_(rules),
        in_r_(store.names().size(), 0),
        fixed_(store.names().size(), 0),
        in_z_(store.names().size()),
        need_(rules.size()) {
    const ListStore& components = store.components();
    for (std::size_t c = 0; c < components.size(); ++c) {
      for (const NameId id : components[c]) {
        r_size_ += in_r_[id] == 0 ? 1 : 0;
        in_r_[id] = 1;
      }
    }
    fixed_ = in_r_;
    for (std::size_t k = 0; k < rules.size(); ++k) {
      for (const NameId id : rules.right(k)) {
        fixed_[id] = 0;
      }
    }
    for (const std::uint8_t fixed : fixed_) {
      fixed_size_ += fixed;
    }
  }

  // Whether the closure of `start` holds R; adds its cost to `work`.
  bool holds_r(std::span<const NameId> start, std::size_t& work) {
    in_z_.clear();
    need_.clear();
    queue_.clear();
    held_ = 0;
    held_fixed_ = 0;
    for (const NameId id : start) {
      add(id);
    }
    if (held_fixed_ < fixed_size_) {
      return false;
    }
    for (std::size_t at = 0; at < queue_.size() && held_ < r_size_; ++at) {
      const std::span<const std::uint32_t> waiting = rules_.waiting_on(queue_[at]);
      work += waiting.size() + 1;
      for (const std::uint32_t k : waiting) {
        if (--need_.at(k, static_cast<std::uint32_t>(rules_.left(k).size())) == 0) {
          work += rules_.right(k).size();
          for (const NameId id : rules_.right(k)) {
            add(id);
          }
        }
      }
    }
    return held_ == r_size_;
  }

 private:
  void add(NameId id) {
    if (in_z_.insert(id)) {
      queue_.push_back(id);
      held_ += in_r_[id];
      held_fixed_ += fixed_[id];
    }
  }

  const ChaseRules& rules_;
  std::vector<std::uint8_t> in_r_;
  std::size_t r_size_ = 0;
  // 1 for each name of R on no rule's right side, else 0.
  std::vector<std::uint8_t> fixed_;
  std::size_t fixed_size_ = 0;
  StampSet in_z_;
  // Per rule: the names of its left side not in the closure yet.
  StampCounters need_;
  std::vector<NameId> queue_;
  std::size_t held_ = 0;
  std::size_t held_fixed_ = 0;
};

}  // namespace

KeyRowSearch find_key_row(const Dependence& store, const ChaseRules& rules, WorkBudget& budget) {
  Closures closures(store, rules);
  KeyRowSearch search;
  for (std::size_t row = 0; row < store.components().size(); ++row) {
    std::size_t work = 0;
    const bool holds = closures.holds_r(store.components()[row], work);
    if (!budget.spend(work)) {
      search.gave_up = true;
      return search;
    }
    if (holds) {
      search.row = row;
      return search;
    }
  }
  return search;
}

}  // namespace fdp
