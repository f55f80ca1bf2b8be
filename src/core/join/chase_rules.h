#pragma once

// ChaseRules: the dependences a chase applies, as sets of names, indexed by
// the names of their left sides.
//
// Rule k is one chased dependence X->Y with X and Y taken as sets (a
// repeated name is one attribute) and the names of X left out of Y, since
// rows that agree on X agree on those; a dependence whose Y is then empty
// can change nothing and gets no rule. Both sides are ascending by id, that
// is in order of first appearance in the input.
//
// Cost: O(N log N) time for the N names of the chased dependences, and
// memory linear in N plus 8 bytes a name of the store.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/store/dependence.h"
#include "core/store/list_store.h"

namespace fdp {

class ChaseRules {
 public:
  // The rules of the dependences numbered `chased`, in that order; `store`
  // need not outlive this object.
  ChaseRules(const Dependence& store, std::span<const std::uint32_t> chased);

  [[nodiscard]] std::size_t size() const { return dependence_.size(); }
  // The number of the dependence that rule k came from.
  [[nodiscard]] std::uint32_t dependence(std::size_t k) const { return dependence_[k]; }
  [[nodiscard]] std::span<const NameId> left(std::size_t k) const { return left_[k]; }
  [[nodiscard]] std::span<const NameId> right(std::size_t k) const { return right_[k]; }
  // The rules whose left side holds `name`, ascending.
  [[nodiscard]] std::span<const std::uint32_t> waiting_on(NameId name) const {
    return std::span<const std::uint32_t>(waiting_).subspan(
        waiting_begin_[name], waiting_begin_[name + 1] - waiting_begin_[name]);
  }
  // The places of every waiting_on list in one numbering: waiting_on(name)
  // holds places waiting_begin(name) .. waiting_begin(name + 1) - 1, there
  // are waiting_places() in all, and left_places(k)[j] is the place of rule
  // k in waiting_on(left(k)[j]).
  [[nodiscard]] std::size_t waiting_begin(NameId name) const { return waiting_begin_[name]; }
  [[nodiscard]] std::size_t waiting_places() const { return waiting_.size(); }
  [[nodiscard]] std::span<const std::size_t> left_places(std::size_t k) const {
    const std::span<const NameId> left = left_[k];
    return std::span<const std::size_t>(left_places_)
        .subspan(static_cast<std::size_t>(left.data() - left_.all_ids().data()), left.size());
  }

 private:
  void index_by_left_names(std::size_t names);

  std::vector<std::uint32_t> dependence_;
  ListStore left_;
  ListStore right_;
  // waiting_on(n) is waiting_[waiting_begin_[n] .. waiting_begin_[n + 1]).
  std::vector<std::size_t> waiting_begin_;
  std::vector<std::uint32_t> waiting_;
  // Parallel to left_.all_ids().
  std::vector<std::size_t> left_places_;
};

}  // namespace fdp
