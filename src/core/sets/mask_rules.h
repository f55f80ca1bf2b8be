#pragma once

// MaskRulesOf<Set>: a growing set of rules L -> R over the tokens a Set
// holds (MaskRules: at most 64, one word; wide_bits.h for more), each side a
// bit set, with the closure of a set under them.
//
// The closure of s is the least superset of s that holds R whenever it holds
// L; it does not depend on the order of firing. To find the rules that fire
// without testing each one, the rules are indexed by token: for each token t,
// a bit set over the rules whose left side holds t. The rules whose left side
// lies within s are then those outside the union of the bit sets of the
// tokens outside s, one OR per word of rules and per such token. A sweep goes
// over the words in order and fires what it finds at once, so what a word
// fires already counts for the next; sweeps repeat until one fires nothing.
//
// Where few rules hold each token and the sets are wide, a sweep costs more
// than looking at every rule once: then each rule keeps a count of its left
// side's tokens not yet reached and each token lists the rules whose left
// side holds it, so that each token reached is taken once and each rule
// fires at most once. Both reach the same closure.
//
// Cost of `close`: by sweeps, per sweep, (tokens on some left side but
// outside s) x (rules / 64) word operations, plus the right sides of the
// rules that fire; a sweep that finds the target reached stops at once. Few
// sweeps are needed when rules are added roughly in the order they are used,
// since one sweep fires whole chains that run in that order. By counts, the
// rules listed under the tokens it reaches plus a set operation per rule
// that fires; `close` takes the counts, for at most as many rules as one
// sweep costs word operations unless all the left sides' tokens together
// are fewer than those of two sweeps, and only while the rules taken cost
// less than a sweep from what they reached would (a rule taken as four word
// operations), then the sweeps from what they reached: a closure that stays
// within a few tokens costs the rules listed under them, a large one at
// most about one sweep more than the sweeps alone. `add` costs
// O(|L|) amortised, and each index costs as much again for a rule when it
// is first used after the rule was added. Memory: two sets, two numbers and
// a word a rule; for the counts two numbers a rule and one per token of
// each left side; for the sweeps one word per token per 64 rules. A set
// operation costs a word operation per word of the Set.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/sets/mask_bits.h"
#include "core/sets/wide_bits.h"

namespace fdp {

template <typename Set>
class MaskRulesOf {
 public:
  // An empty set of rules over tokens 0 .. tokens - 1 (as many as a Set holds).
  explicit MaskRulesOf(std::size_t tokens);
  // The rules left[r] -> right[r], read where they are (not copied): they
  // must outlive this object and stay as they are, and no rule may be added.
  // Rule r is rule r of the spans, also where R lies within L.
  MaskRulesOf(std::size_t tokens, std::span<const Set> left, std::span<const Set> right);
  // Moves keep the views valid (a vector's buffer moves with it); a copy
  // would view the original's.
  MaskRulesOf(const MaskRulesOf&) = delete;
  MaskRulesOf& operator=(const MaskRulesOf&) = delete;
  MaskRulesOf(MaskRulesOf&&) noexcept = default;
  MaskRulesOf& operator=(MaskRulesOf&&) noexcept = default;
  ~MaskRulesOf() = default;

  // Adds L -> R; a rule whose R lies within L is left out, as it never adds
  // anything. Not on rules read where they are.
  void add(const Set& left, const Set& right);
  // Rules taken by number from a pool read where it is, not copied: `pool`
  // names the pool (its sides must outlive this object unchanged), then
  // `add_from(i)` adds pool rule i, as `add` would, for a few bytes instead
  // of two sets. Only on rules not read where they are; once `add` has added
  // a rule, add_from copies the pool's rule as `add` does.
  void use_pool(std::span<const Set> left, std::span<const Set> right);
  void add_from(std::size_t i);

  // The closure of `from`, or, once it holds all of `enough`, some subset of
  // the closure that holds `from` and `enough`: by sweeps or by counts,
  // whichever costs less (above), or by the one named.
  Set close(const Set& from, const Set& enough = full_set<Set>());
  Set close_by_sweeps(const Set& from, const Set& enough = full_set<Set>());
  Set close_by_counts(const Set& from, const Set& enough = full_set<Set>());
  // By counts until it has taken `budget` rules from the tokens' lists, then
  // by sweeps from what it reached (which has the same closure).
  Set close_by_counts_then_sweeps(const Set& from, const Set& enough, std::size_t budget);

  [[nodiscard]] std::size_t size() const { return pooled_.size() + left_.size(); }
  // Whether the closure of the empty set is empty: no rule has an empty
  // left side (each kept rule adds something).
  [[nodiscard]] bool empty_closes_empty() const { return no_left_.empty(); }
  [[nodiscard]] const Set& left(std::size_t rule) const {
    return rule < pooled_.size() ? pool_left_[pooled_[rule]] : left_[rule - pooled_.size()];
  }
  [[nodiscard]] const Set& right(std::size_t rule) const {
    return rule < pooled_.size() ? pool_right_[pooled_[rule]] : right_[rule - pooled_.size()];
  }

  // Appends to `rules` the rules whose left side lies within `set`, in the
  // order they were added. Costs one test per rule whose left side's
  // key token (one of its left side's, the one with the fewest rules before
  // it) lies in `set`, a set operation for the few whose left side's words
  // ORed together lie within those of `set`, plus sorting what it appends;
  // plus O(rules) on the first call after rules were added. (A rule
  // ∅ -> ∅ read where it is is never listed.)
  void within(const Set& set, std::vector<std::uint32_t>& rules) const;

  // Whether some rule with its left side within `set` adds something to it:
  // whether the closure of `set` is larger than `set`. Costs what `within`
  // costs to find those rules, without sorting or listing them, and stops at
  // the first that adds something.
  [[nodiscard]] bool adds_to(const Set& set) const;

 private:
  // One sweep over the words of rules, growing `reached`; returns whether
  // anything fired. Stops early once `target` lies within `reached`.
  bool sweep(Set& reached, const Set& target);
  // Grows `reached` by counts, taking at most `budget` rules from the
  // tokens' lists and, with `sweep_words` (the words of rules a sweep reads
  // per token), stopping once it has taken more than twice what a sweep
  // from what it reached would cost; returns whether it stopped at the
  // closure or once it held `enough` (else it gave up early).
  bool counts_within(Set& reached, const Set& enough, std::size_t budget,
                     std::size_t sweep_words = 0);
  // Each way of closing has its index, built on its first use and kept up
  // to date from then on: the rules added since are taken into it.
  void index_for_sweeps();
  void index_for_counts();

  std::size_t tokens_;
  // The rules' sides: left_ and right_ view own_left_ and own_right_, or
  // the sides read where they are.
  std::vector<Set> own_left_;
  std::vector<Set> own_right_;
  std::span<const Set> left_;
  std::span<const Set> right_;
  // The first rules, taken from the pool by number (add_from); the others
  // are those of left_ and right_, numbered after them.
  std::span<const Set> pool_left_;
  std::span<const Set> pool_right_;
  std::vector<std::uint32_t> pooled_;
  // Files a rule just numbered `rule` with left side `left`.
  void file_rule(std::size_t rule, const Set& left);
  // with_[w * tokens_ + t]: bit b set when rule 64 w + b holds t on its
  // left, for the rules before swept_.
  std::vector<Mask> with_;
  std::size_t swept_ = 0;
  // The closures by counts that found the sweeps cheaper before their index
  // was built.
  std::size_t sweeps_asked_ = 0;
  // The tokens of the left sides of the rules before each rule, and of all.
  std::vector<std::uint32_t> left_starts_{0};
  // What `within` looks at: each rule with a left side filed under one
  // token of it, with its left side's words ORed into one, which rules out
  // most rules without looking at them: token t's are keyed_[key_starts_[t]]
  // up to key_starts_[t + 1], for the first keyed_rules_ rules, built on
  // first use and again when rules were added since. And the rules whose
  // left side is empty and right side is not.
  struct Keyed {
    std::uint32_t rule = 0;
    Mask fold = 0;
  };
  void index_for_within() const;
  mutable std::vector<Keyed> keyed_;
  mutable std::vector<std::uint32_t> key_starts_;
  mutable std::size_t keyed_rules_ = 0;
  std::vector<std::uint32_t> no_left_;
  // The tokens that some left side holds: only they can block a rule.
  Set on_left_{};
  // Scratch for close: the rules fired so far, a bit per rule.
  std::vector<Mask> fired_;
  // For close_by_counts: the rules whose left side holds each token, and
  // for each rule its left side's tokens not yet reached, valid while its
  // stamp is the closure's epoch; the tokens reached, to take in order.
  // For the rules before counted_: those there were at the first closure
  // by counts, token t's first_with_[first_with_starts_[t]] up to
  // first_with_starts_[t + 1], then those added since, later_with_[t].
  std::vector<std::uint32_t> first_with_;
  std::vector<std::uint32_t> first_with_starts_;
  std::vector<std::vector<std::uint32_t>> later_with_;
  std::size_t counted_ = 0;
  std::vector<std::uint32_t> unmet_;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t epoch_ = 0;
  std::vector<Token> queue_;
};

using MaskRules = MaskRulesOf<Mask>;

}  // namespace fdp
