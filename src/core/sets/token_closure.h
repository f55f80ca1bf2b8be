#pragma once

// TokenClosure: the closure of a token set under a growing set of rules
// (left side -> right side) over the tokens of a TokenSets.
//
// The closure of s is the least superset of s that holds the right side of
// every rule whose left side it holds. The pass-by-pass closure of the list
// algebra reaches the same set in any order of firing, since firing is
// monotone; here each rule has a counter of left-side tokens not yet reached
// and each token a list of the rules whose left side holds it, so every token
// is taken once and every rule fires at most once.
//
// Cost of `reach`: O(|start| + |target|) plus, for each token taken from the
// queue, the length of its rule list, plus the right side of each rule that
// fires; all scratch state is epoch-stamped, so nothing outside what the
// search touches is paid for. It stops as soon as the whole target is
// reached; `close` never stops early. `add_rule` costs O(|left side|).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/sets/stamp_set.h"
#include "core/sets/token_sets.h"
#include "core/store/list_store.h"

namespace fdp {

class TokenClosure {
 public:
  // What `reach` found. `found` stays valid until the next call.
  struct Reach {
    std::span<const Token> found;  // target tokens outside start reached, in order reached
    bool complete = false;         // the whole target lies within the closure
  };

  // No rules yet; `tokens` must outlive this object. At most `most_rules`
  // rules may be added (by default, one per dependence).
  explicit TokenClosure(const TokenSets& tokens);
  TokenClosure(const TokenSets& tokens, std::size_t most_rules);
  // No rules yet, over the tokens 0 .. tokens - 1 of no TokenSets (such as
  // name ids, for closures that take names as sets); `add_rule(dependence)`
  // is then not available.
  TokenClosure(std::size_t tokens, std::size_t most_rules);

  // left -> right joins the rules; `left` is not empty and holds no token
  // twice.
  void add_rule(std::span<const Token> left, std::span<const Token> right);
  // Dependence `dependence` of the token sets joins the rules.
  void add_rule(std::size_t dependence) {
    add_rule(tokens_->left(dependence), tokens_->right(dependence));
  }

  // Grows the closure of `start` under the rules until it holds all of
  // `target` or stops growing.
  Reach reach(std::span<const Token> start, std::span<const Token> target);

  // The whole closure of `start`: its tokens, start first. Valid until the
  // next call.
  std::span<const Token> close(std::span<const Token> start);

  // The tokens the last `reach` or `close` took into its closure, start
  // first; the whole closure unless `reach` stopped early.
  [[nodiscard]] std::span<const Token> closure() const { return queue_; }

  // How many rules the last `reach` or `close` looked at, repeats counted:
  // its cost beyond the tokens it took.
  [[nodiscard]] std::size_t scanned() const { return scanned_; }

  // Whether the last `reach` or `close` took token t into its closure.
  [[nodiscard]] bool reached(Token t) const { return in_closure_.contains(t); }

 private:
  void begin(std::span<const Token> start);
  // Fires rules until `wanted` target tokens are found (true) or nothing
  // fires (false).
  bool walk(std::size_t wanted);
  void take_right_side(std::size_t rule);

  const TokenSets* tokens_ = nullptr;
  // For each token, the rules whose left side holds it.
  std::vector<std::vector<std::uint32_t>> rules_with_;
  // The size of each rule's left side, and its right side.
  std::vector<std::uint32_t> left_sizes_;
  ListStore rights_;
  StampCounters unmet_;
  StampSet in_closure_;
  StampSet in_target_;
  std::vector<Token> queue_;
  std::vector<Token> found_;
  std::size_t scanned_ = 0;
};

}  // namespace fdp
