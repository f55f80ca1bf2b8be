#pragma once

// ZGrowth: the loop of the preservation test for one dependence X->Y, on
// token sets. z starts as X; a step takes component Ri and adds to z the part
// of closure(z ∩ Ri) that lies in Ri; a pass takes the components in input
// order; the loop ends after a pass that adds nothing.
//
// Exact, step for step: a step can add something only when z ∩ Ri grew since
// Ri's last step (closure(z ∩ Ri) ∩ Ri is already within z otherwise, and the
// empty set has an empty closure since no left side is empty), so only such
// components are visited, still in input order within a pass, and a
// component that grows after its turn waits for the next pass. Every step that
// adds something is thus the same step, with the same pass number and the same
// additions, as in the literal loop, which only adds one last pass that
// changes nothing. The fixpoint z is the same as in the list algebra.
//
// Cost of `grow`: O(|X| + |Y|), plus for each token added the components that
// hold it (a heap push each, O(log components)), plus one closure per visited
// component (see TokenClosure), looked up instead when the same component has
// seen the same z ∩ Ri before (components of up to 64 tokens, a bounded
// table). Stopping once Y lies within z makes preserved dependences cheap.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/sets/mask_bits.h"
#include "core/sets/part_memo.h"
#include "core/sets/stamp_set.h"
#include "core/sets/token_closure.h"
#include "core/sets/token_sets.h"

namespace fdp {

class ZGrowth {
 public:
  // In pass `pass` (from 1), component `component` added the tokens
  // z()[previous step's end .. end).
  struct Step {
    std::size_t pass = 0;
    std::size_t component = 0;
    std::size_t end = 0;
  };

  // `tokens` and `closure` (whose rules must have the closure of all the
  // store's dependences) must outlive this object.
  ZGrowth(const TokenSets& tokens, TokenClosure& closure);

  // Grows z from x. With `stop_when_covered`, stops right after the step with
  // which y first lies within z (at once when y lies within x); else at the
  // fixpoint. Returns whether y lies within z. With `steps`, each step that
  // added something is appended to it.
  bool grow(std::span<const Token> x, std::span<const Token> y, bool stop_when_covered,
            std::vector<Step>* steps);

  // z of the last `grow`: x first, then the tokens in the order added.
  [[nodiscard]] std::span<const Token> z() const { return z_; }
  [[nodiscard]] bool in_z(Token t) const { return in_z_.contains(t); }

 private:
  void start(std::span<const Token> x, std::span<const Token> y);
  void add(Token t, std::size_t from_component);
  void enqueue(std::uint32_t component);
  bool next_component(std::uint32_t& component);
  void visit(std::uint32_t component);
  std::span<const Token> contribution(std::uint32_t component);
  std::span<const Token> contribution_by_mask(std::uint32_t component);

  const TokenSets& tokens_;
  TokenClosure& closure_;
  StampSet in_z_;
  StampSet in_y_;
  std::vector<Token> z_;
  std::size_t y_missing_ = 0;

  // Components waiting in this pass (a min-heap of numbers >= next_in_pass_)
  // and in the next one; `queued_` marks both.
  std::vector<std::uint32_t> this_pass_;
  std::vector<std::uint32_t> next_pass_;
  StampSet queued_;
  std::size_t next_in_pass_ = 0;
  std::size_t pass_ = 1;

  // Known contributions: (component, z ∩ Ri) -> closure(z ∩ Ri) ∩ Ri − z,
  // the sets as bit masks over the component's positions.
  PartMemo<Mask, std::uint64_t> memo_;
  std::vector<Token> added_;
  std::vector<Token> inside_;
};

}  // namespace fdp
