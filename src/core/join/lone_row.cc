/*
 * Decides, within a work budget, whether one component's row becomes distinguished in every name
 * of R when chased against the other rows as they start. ComponentSets holds each component's
 * names as a sorted set and, per name, the components holding it. LoneRow grows Z, the names where
 * the lone row holds a, from its component's names; once every name of a rule's X is in Z, it adds
 * each name of Y that some component holding all of X also holds. Names are taken from a queue in
 * the order they join Z.
 */
#include "core/join/lone_row.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

namespace fdp {
namespace {

// Each component's names as an ascending set, and for each name the
// components that hold it, ascending.
class ComponentSets {
 public:
  explicit ComponentSets(const Dependence& store) : holders_begin_(store.names().size() + 1, 0) {
    const ListStore& components = store.components();
    begin_.reserve(components.size() + 1);
    begin_.push_back(0);
    for (std::size_t c = 0; c < components.size(); ++c) {
      const std::span<const NameId> names = components[c];
      // Sorting and unique touch only this component's names, so a name repeated within one
      // component is kept once.
      const auto start = static_cast<std::ptrdiff_t>(names_.size());
      names_.insert(names_.end(), names.begin(), names.end());
      std::sort(names_.begin() + start, names_.end());
      names_.erase(std::unique(names_.begin() + start, names_.end()), names_.end());
      begin_.push_back(names_.size());
    }
    for (const NameId id : names_) {
      // Counts are shifted by one, so the partial sum turns holders_begin_[id] into the start of
      // id's holders.
      ++holders_begin_[id + 1];
    }
    std::partial_sum(holders_begin_.begin(), holders_begin_.end(), holders_begin_.begin());
    holders_.resize(names_.size());
    std::vector<std::size_t> fill(holders_begin_.begin(), holders_begin_.end() - 1);
    // Components are visited in ascending order, so each name's holders come out ascending.
    for (std::size_t c = 0; c + 1 < begin_.size(); ++c) {
      for (const NameId id : of(c)) {
        holders_[fill[id]++] = static_cast<std::uint32_t>(c);
      }
    }
  }

  [[nodiscard]] std::span<const NameId> of(std::size_t c) const {
    return std::span<const NameId>(names_).subspan(begin_[c], begin_[c + 1] - begin_[c]);
  }
  [[nodiscard]] std::span<const std::uint32_t> holders(NameId id) const {
    return std::span<const std::uint32_t>(holders_).subspan(
        holders_begin_[id], holders_begin_[id + 1] - holders_begin_[id]);
  }
  [[nodiscard]] bool holds(std::size_t c, NameId id) const {
    const std::span<const NameId> names = of(c);
    return std::binary_search(names.begin(), names.end(), id);
  }
  [[nodiscard]] bool holds_all(std::size_t c, std::span<const NameId> ids) const {
    return std::all_of(ids.begin(), ids.end(), [&](NameId id) { return holds(c, id); });
  }
  // How many names some component holds.
  [[nodiscard]] std::size_t r_size() const {
    std::size_t size = 0;
    for (std::size_t id = 0; id + 1 < holders_begin_.size(); ++id) {
      size += holders_begin_[id + 1] != holders_begin_[id] ? 1 : 0;
    }
    return size;
  }

 private:
  std::vector<NameId> names_;
  std::vector<std::size_t> begin_;
  std::vector<std::uint32_t> holders_;
  std::vector<std::size_t> holders_begin_;
};

class LoneRow {
 public:
  LoneRow(const Dependence& store, const ChaseRules& rules)
      : rules_(rules), sets_(store), in_z_(store.names().size(), 0), need_(rules.size()) {
    for (std::size_t k = 0; k < rules.size(); ++k) {
      // Counts down as each name of rule k's left side joins Z; the rule fires when it reaches
      // zero.
      need_[k] = static_cast<std::uint32_t>(rules.left(k).size());
    }
    r_size_ = sets_.r_size();
  }

  // Returns false both when the budget runs out and when Z stops growing short of R.
  bool completes(std::size_t row, WorkBudget& budget) {
    for (const NameId id : sets_.of(row)) {
      add(id);
    }
    // Breadth-first over queue_, which grows as fire adds names; stops early once every name of R
    // is held.
    for (std::size_t at = 0; at < queue_.size() && held_ < r_size_; ++at) {
      const std::span<const std::uint32_t> waiting = rules_.waiting_on(queue_[at]);
      if (!budget.spend(waiting.size() + 1)) {
        return false;
      }
      for (const std::uint32_t k : waiting) {
        if (--need_[k] == 0 && !fire(k, budget)) {
          return false;
        }
      }
    }
    return held_ == r_size_;
  }

 private:
  void add(NameId id) {
    if (in_z_[id] == 0) {
      in_z_[id] = 1;
      queue_.push_back(id);
      // Only names some component holds count toward R; names met only in dependences join Z
      // without counting.
      held_ += sets_.holders(id).empty() ? 0 : 1;
    }
  }

  // Meets the rows of rule k's X with the lone row; false when the budget
  // ran out.
  bool fire(std::uint32_t k, WorkBudget& budget) {
    const std::span<const NameId> left = rules_.left(k);
    const std::span<const NameId> right = rules_.right(k);
    std::size_t by_right = 0;
    for (const NameId id : right) {
      by_right += in_z_[id] == 0 ? sets_.holders(id).size() : 0;
    }
    // Any component holding all of X holds the pivot, the name of X with the fewest holders, so
    // its holders cover every candidate.
    const NameId pivot = *std::min_element(left.begin(), left.end(), [&](NameId a, NameId b) {
      return sets_.holders(a).size() < sets_.holders(b).size();
    });
    const std::size_t by_left = sets_.holders(pivot).size() * (right.size() + 1);
    // Each candidate costs |X| lookups in holds_all. With Y = {C, D} missing, C held by 3 and D by
    // 1, by_right is 4; a pivot held by 2 gives by_left 2 * 3 = 6, so the right-side scan runs.
    if (!budget.spend(std::min(by_right, by_left) * left.size() + 1)) {
      return false;
    }
    if (by_right <= by_left) {
      for (const NameId id : right) {
        const std::span<const std::uint32_t> holders = sets_.holders(id);
        // A name of Y joins Z only where a component holding all of X, which the lone row agrees
        // with on X, also holds it.
        if (in_z_[id] == 0 && std::any_of(holders.begin(), holders.end(), [&](std::uint32_t c) {
              return sets_.holds_all(c, left);
            })) {
          add(id);
        }
      }
      return true;
    }
    for (const std::uint32_t c : sets_.holders(pivot)) {
      if (sets_.holds_all(c, left)) {
        for (const NameId id : right) {
          if (in_z_[id] == 0 && sets_.holds(c, id)) {
            add(id);
          }
        }
      }
    }
    return true;
  }

  const ChaseRules& rules_;
  ComponentSets sets_;
  std::vector<std::uint8_t> in_z_;
  // Per rule: the names of its left side not in Z yet.
  std::vector<std::uint32_t> need_;
  std::vector<NameId> queue_;
  std::size_t held_ = 0;
  std::size_t r_size_ = 0;
};

}  // namespace

bool completes_alone(const Dependence& store, const ChaseRules& rules, std::size_t row,
                     WorkBudget& budget) {
  // Each call builds a fresh LoneRow, since in_z_, queue_ and need_ are never reset.
  return LoneRow(store, rules).completes(row, budget);
}

}  // namespace fdp
