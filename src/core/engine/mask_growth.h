#pragma once

// MaskGrowthOf<Set>: the z loop of the preservation test on bit sets
// (MaskSetsOf<Set>), for stores whose tokens a Set holds (MaskGrowth: at
// most 64, one word; Bits<W> for up to 64 W), with what earlier runs learnt
// kept for later ones. The width changes the cost of a set operation (W word
// operations), never a result. It decides every dependence, preserved or
// lost, exactly. (fdexplain's trace runs the literal loop's own steps in
// traced_growth.h.)
//
// Let G be the union of the projections of the dependences on the
// components. The literal loop grows z from X by closure(z ∩ Ri) ∩ Ri until
// no component adds anything; that fixpoint is the closure of X under G,
// whatever the order of the steps. So:
// - Known rules: any rule L -> R with L ⊆ Ri and R ⊆ closure(L) ∩ Ri lies in
//   G. The caller tells `know` the dependences that lie in one component;
//   each step that adds something here is learnt as such a rule too. z
//   starts as the closure of X under the known rules, which lies within the
//   fixpoint, so the loop that follows reaches the same fixpoint, and often
//   has nothing left to do. Exact only while every known rule lies in G
//   (tests/deciders_test.cc shows a wrong verdict from one that does not).
// - A component is visited only when z ∩ Ri changed since its last visit in
//   this run and Ri still has tokens outside z, and, when the closure of the
//   empty set is empty, z ∩ Ri is not empty.
// - With `stop_when_covered`, the components that hold a token of Y not yet
//   in z go first, and again each time a pass grows z: only they can add
//   it, and where the known rules leave one token of Y, one of them usually
//   adds it at once, or soon after z grows. The passes take the rest.
// - closure(m) = m unless some dependence with its left side within m adds
//   something, and such a dependence lies within Ri: so a component first
//   tests the few dependences inside it before taking a closure; one with
//   too many to list, or at its first test in a store with about a
//   component per dependence, tests those with their left side within m
//   instead (MaskRulesOf::adds_to), which for a small m are few.
// - What closure(m) ∩ Ri adds is remembered per component and m: in a table
//   indexed by m for components of up to 10 tokens (two bytes an entry),
//   else in a bounded map.
//
// Cost of `known_covers`: that of LaneClosure::reached_goals over the known
// rules. Cost of `grow`: one closure under the known rules (MaskRules), then
// a few set operations per component that holds a token of Y outside z, at
// the start and each time z grows, and per pass a few set operations per
// component, plus per visited
// component a memo lookup; a (component, m) first seen costs a test of the
// dependences inside the component and, only when one adds something, a
// closure under all dependences. Memory: the known rules (4 bytes for each
// dependence told, read from `masks`; two sets for each learnt) and the
// indexes of the rules of all dependences (MaskRules, which reads those
// rules from `masks` rather than copying them), a set per component visited
// (ZeroedArray: the pages of those never visited cost nothing), the tables (at
// most 1024 entries of two bytes per component, taken on first use) and the
// bounded map.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/sets/lane_closure.h"
#include "core/sets/mask_rules.h"
#include "core/sets/mask_sets.h"
#include "core/sets/part_memo.h"
#include "core/sets/token_sets.h"
#include "core/store/zeroed_array.h"

namespace fdp {

template <typename Set>
class MaskGrowthOf {
 public:
  // `masks` and `tokens`, the token sets it was made of, must outlive this
  // object.
  MaskGrowthOf(const MaskSetsOf<Set>& masks, const TokenSets& tokens);

  // Dependence i joins the known rules (read from `masks`, not copied).
  // Requires: its X and Y lie within one component.
  void know(std::size_t i) { known_.add_from(i); }

  // Of up to 64 dependences X -> Y, given as x[k] and y[k], the bits k of
  // those whose Y lies within the closure of X under the known rules, as far
  // as `most_sweeps` sweeps of 64 closures at once find it (LaneClosure):
  // each of them is preserved. The others are left to `grow`.
  Mask known_covers(std::span<const Set> x, std::span<const Set> y, std::size_t most_sweeps) {
    return lanes_.reached_goals(x, y, most_sweeps);
  }
  // Of the lanes of the last `known_covers` left undecided, those whose
  // closure under the known rules it found whole, and that closure: a start
  // for `grow_from` that needs no closure of its own.
  [[nodiscard]] Mask known_settled() const { return lanes_.settled(); }
  [[nodiscard]] Set known_closure(std::size_t lane) const { return lanes_.reached(lane); }

  // Grows z from x and returns it. With `stop_when_covered`, it may stop once
  // y lies within z; else, and always when y does not, z is the fixpoint.
  Set grow(const Set& x, const Set& y, bool stop_when_covered) {
    return grow_from(x, y, stop_when_covered, /*close_first=*/true);
  }
  // The same from `start`, which must hold x and lie within the fixpoint of
  // x (the z loop from any such set reaches that fixpoint), first closed
  // under the known rules only with `close_first`: x's closure under them
  // needs none, and where that closure rarely decides, the passes alone
  // cost less. Rules learnt since do not matter: the passes find what they
  // add.
  Set grow_from(const Set& start, const Set& y, bool stop_when_covered, bool close_first);
  // Whether the last grow_from with `close_first` stopped right after that
  // closure, y within it.
  [[nodiscard]] bool decided_by_closure() const { return decided_by_closure_; }

 private:
  // Visits the components that hold a token of y not yet in z, again while
  // that grows z; returns whether y then lies within z. Only such a
  // component can add what y lacks, and the visits are steps the passes
  // would take too, so the fixpoint is the same; a dependence whose Y one
  // step adds (most that the known rules leave) is decided by a few visits
  // instead of passes over every component.
  bool visit_holders_of_missing(Set& z, const Set& y);
  // One pass over the components; returns whether z grew.
  bool pass(Set& z, const Set& y, bool stop_when_covered);
  // closure(inside) ∩ Ri − inside, for inside = z ∩ Ri.
  Set contribution(std::size_t component, const Set& inside);
  Set computed_contribution(std::size_t component, const Set& inside);
  bool fires_inside(std::size_t component, const Set& inside);
  // Whether component c needs a visit with z ∩ Ri = `inside`: not when Ri
  // took one with the same z ∩ Ri in this run (what it adds is in z), lies
  // within z, or, with `skip_empty`, meets no token of z. If so, the visit is
  // recorded.
  bool needs_visit(std::size_t component, const Set& inside, bool skip_empty);

  const MaskSetsOf<Set>& masks_;
  const TokenSets& tokens_;
  MaskRulesOf<Set> all_;
  MaskRulesOf<Set> known_;
  LaneClosure<Set> lanes_;
  // grow's z ∩ Ri at Ri's last visit in this run, valid where
  // seen_in_run_[c] is run_ (each run takes the next number, so nothing is
  // cleared between runs). Like the other arrays by component, untouched
  // until a component is visited.
  ZeroedArray<Set> seen_;
  ZeroedArray<std::uint32_t> seen_in_run_;
  std::uint32_t run_ = 0;
  bool decided_by_closure_ = false;

  // The dependences with their left side within each component, listed on
  // first use (or second, see fires_inside), unless there are so
  // many that adds_to is cheaper: all in one pool, component c's from
  // inside_starts_[c].begin up to .end, or kUnsearched (0: the pool's first
  // entry is no component's), kTestedOnce or kTooMany in .begin.
  struct InsideRules {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };
  std::vector<std::uint32_t> inside_rules_{0};
  ZeroedArray<InsideRules> inside_starts_;

  // Tables of contributions by m's bits at the component's positions, each
  // contribution packed the same way (a component of the tables has at most
  // 10 tokens), all in one pool: component c's table starts at
  // table_starts_[c], kNoTable (0: the pool's first entry is no table's)
  // until first used; kUnknown where not yet computed.
  std::vector<std::uint16_t> tables_{0};
  ZeroedArray<std::uint32_t> table_starts_;
  PartMemo<Set> memo_;
};

using MaskGrowth = MaskGrowthOf<Mask>;

}  // namespace fdp
