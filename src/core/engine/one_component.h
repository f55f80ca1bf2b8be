#pragma once

// OneComponent, the cheapest decider after Y ⊆ X: X->Y is preserved when
// X ∪ Y lies within one component (as token sets, so repeats count), since
// that component's step adds all of Y at once. It decides only "preserved";
// a dependence that lies in no one component is left to the deciders after
// it. Exact: held to the list algebra by tests/deciders_test.cc.
//
// Cost of `holds`, by the shape of the store:
// - at most 64 components: each token has a mask of the components that
//   hold it, and X ∪ Y lies within one when the AND of its tokens' masks is
//   not zero: O(|X| + |Y|) word operations;
// - else, with the store's bit sets (MaskSetsOf): the components that hold
//   the token of X ∪ Y held by the fewest, each tested with one word
//   operation on its words ORed together and, only when that admits it, a
//   word operation per word of the sets (a word per component, built once);
// - else: a count, over the components of every token of X ∪ Y, of the
//   tokens each holds: O(|X| + |Y| + the components of those tokens).
// The masks take 4 bytes a token (8 past 32 components), built in
// O(component names).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "core/sets/mask_sets.h"
#include "core/sets/stamp_set.h"
#include "core/sets/token_sets.h"

namespace fdp {

// Whether X ∪ Y of dependence i lies within one of the components
// `candidates`; empty when the store has no bit sets.
using WithinComponent =
    std::function<bool(std::size_t i, std::span<const std::uint32_t> candidates)>;

// The test of WithinComponent on the bit sets `sets`, which must outlive it.
// Each component's words ORed into one (folded) rule out most candidates
// from an array of one word per component, before a set is read.
template <typename Set>
WithinComponent within_by_sets(const MaskSetsOf<Set>& sets) {
  std::vector<Mask> folds;
  folds.reserve(sets.components.size());
  for (const Set& part : sets.components) {
    folds.push_back(folded(part));
  }
  return
      [&sets, folds = std::move(folds)](std::size_t i, std::span<const std::uint32_t> candidates) {
        const Set both = sets.left[i] | sets.right[i];
        const Mask fold = folded(both);
        return std::any_of(candidates.begin(), candidates.end(), [&](std::uint32_t c) {
          return (fold & ~folds[c]) == 0 && within(both, sets.components[c]);
        });
      };
}

class OneComponent {
 public:
  // `tokens` and `masks` (null when there are none) must outlive this object.
  OneComponent(const TokenSets& tokens, const MaskSets* masks);
  OneComponent(const TokenSets& tokens, WithinComponent within);

  // Whether X ∪ Y of dependence i lies within one component.
  bool holds(std::size_t i);

 private:
  template <typename Holders>
  bool holds_by_holders(std::size_t i, const std::vector<Holders>& holders) const;
  bool holds_by_token_masks(std::size_t i) const;
  bool holds_by_count(std::size_t i);

  const TokenSets& tokens_;
  WithinComponent within_;
  // For each token, the components that hold it, when there are at most 64:
  // in 32 bits when there are at most 32, so as to take no more memory than
  // the count.
  std::vector<std::uint32_t> narrow_holders_;
  std::vector<Mask> holder_masks_;
  // Scratch for the count.
  StampSet in_union_;
  std::vector<Token> union_;
  StampCounters holds_;
};

}  // namespace fdp
