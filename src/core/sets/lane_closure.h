#pragma once

// LaneClosure<Set>: closures of up to 64 sets at once under the rules of a
// MaskRulesOf<Set>, a lane per set. Each token keeps a word whose bit k says
// that lane k's set holds it; a rule L -> R fires in the lanes whose bit is
// set in the word of every token of L (an AND of words) and sets those bits
// in the words of R's tokens (an OR each). A sweep over the rules thus
// advances 64 closures at once, where MaskRulesOf::close pays a sweep for
// each.
//
// Exact in what it claims: what it reaches in a lane lies within that lane's
// closure, since only rules fire; when it stops at `most_sweeps` before the
// fixpoint it may miss part of the closure, never add to it. A lane whose
// goal it reports reached has its goal within the closure. A lane that takes
// a whole sweep without growing is at its fixpoint: every rule was tried on
// the same set. It leaves the sweeps that follow, and what it reached is
// then its closure under the rules (`settled`, `reached`).
//
// Cost of `reached_goals`: per sweep, for each rule one AND per token of its
// left side (stopping once no lane is left) and, when it fires, one OR per
// token of its right side; sweeps repeat while some lane still grows and has
// not reached its goal, up to `most_sweeps`. Plus O(tokens + names of the
// sets) to set up and to read the goals. The rules are copied as token
// lists, each once, the first time they are used. Memory: a word per token
// and the copied lists.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/sets/mask_bits.h"
#include "core/sets/mask_rules.h"

namespace fdp {

template <typename Set>
class LaneClosure {
 public:
  // Closures under `rules`, which must outlive this object; rules added to
  // it later are used too.
  explicit LaneClosure(const MaskRulesOf<Set>& rules, std::size_t tokens);

  // Grows the closure of each from[k] (at most 64 of them, as many as
  // goals) for at most `most_sweeps` sweeps and returns the lanes k whose
  // closure was found to hold goal[k].
  Mask reached_goals(std::span<const Set> from, std::span<const Set> goals,
                     std::size_t most_sweeps);

  // Of the lanes of the last `reached_goals` that did not reach their goal,
  // those found at their fixpoint: for them `reached` is the closure.
  [[nodiscard]] Mask settled() const { return settled_; }
  // What lane k reached in the last `reached_goals`: within the closure of
  // from[k], and holding from[k]. Costs a word test per token.
  [[nodiscard]] Set reached(std::size_t lane) const;

 private:
  // Copies the rules added since the last call as token lists.
  void take_new_rules();
  // One sweep over the rules for the lanes in `open`; the lanes that grew.
  Mask sweep(Mask open);
  Mask lanes_with_goal(std::span<const Set> goals, Mask open) const;

  const MaskRulesOf<Set>& rules_;
  // Rule r's left side is tokens [starts_[2r], starts_[2r+1]) of tokens_of_,
  // its right side [starts_[2r+1], starts_[2r+2]).
  std::vector<Token> tokens_of_;
  std::vector<std::uint32_t> starts_{0};
  // lanes_[t]: bit k set when lane k holds token t.
  std::vector<Mask> lanes_;
  Mask settled_ = 0;
};

}  // namespace fdp
