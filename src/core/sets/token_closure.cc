/*
 * Computes closures by counting: each rule counts its left-side tokens not yet reached, each token
 * lists the rules whose left side holds it, and reached tokens pass through a queue that walk
 * drains. begin resets the epoch-stamped scratch and seeds the queue with start; reach also marks
 * the target tokens outside start and stops once all are found, while close walks to the end.
 * Rules may be added between closures.
 */
#include "core/sets/token_closure.h"

#include <limits>

namespace fdp {

TokenClosure::TokenClosure(const TokenSets& tokens)
    : TokenClosure(tokens, tokens.dependence_count()) {}

TokenClosure::TokenClosure(const TokenSets& tokens, std::size_t most_rules)
    : TokenClosure(tokens.token_count(), most_rules) {
  // Set after delegating, since the delegated constructor takes only a count.
  tokens_ = &tokens;
}

TokenClosure::TokenClosure(std::size_t tokens, std::size_t most_rules)
    : rules_with_(tokens), unmet_(most_rules), in_closure_(tokens), in_target_(tokens) {}

void TokenClosure::add_rule(std::span<const Token> left, std::span<const Token> right) {
  // The rule's number is its index in rights_, as each rule closes exactly one list there.
  const auto rule = static_cast<std::uint32_t>(left_sizes_.size());
  for (const Token t : left) {
    rules_with_[t].push_back(rule);
  }
  left_sizes_.push_back(static_cast<std::uint32_t>(left.size()));
  for (const Token t : right) {
    rights_.push(t);
  }
  rights_.close_list();
}

void TokenClosure::take_right_side(std::size_t rule) {
  for (const Token t : rights_[rule]) {
    // insert refuses tokens already reached, so each token is queued once; in_target_ excludes
    // start tokens, so found_ holds only new ones.
    if (in_closure_.insert(t)) {
      queue_.push_back(t);
      if (in_target_.contains(t)) {
        found_.push_back(t);
      }
    }
  }
}

void TokenClosure::begin(std::span<const Token> start) {
  in_closure_.clear();
  in_target_.clear();
  unmet_.clear();
  queue_.clear();
  found_.clear();
  scanned_ = 0;
  for (const Token t : start) {
    if (in_closure_.insert(t)) {
      queue_.push_back(t);
    }
  }
}

bool TokenClosure::walk(std::size_t wanted) {
  // The queue grows while it is walked: an index, not iterators.
  std::size_t head = 0;
  while (head < queue_.size()) {
    for (const std::uint32_t rule : rules_with_[queue_[head++]]) {
      ++scanned_;
      // The counter starts at the left side's size on first touch; as a left side holds no token
      // twice, rule {a, b} -> c goes to 1 on a and fires at 0 on b.
      if (--unmet_.at(rule, left_sizes_[rule]) == 0) {
        take_right_side(rule);
        if (found_.size() == wanted) {
          return true;
        }
      }
    }
  }
  return false;
}

TokenClosure::Reach TokenClosure::reach(std::span<const Token> start,
                                        std::span<const Token> target) {
  begin(start);
  std::size_t wanted = 0;
  for (const Token t : target) {
    // Start tokens and repeated target tokens are not counted; with none left the result is
    // complete without walking.
    if (!in_closure_.contains(t) && in_target_.insert(t)) {
      ++wanted;
    }
  }
  const bool complete = wanted == 0 || walk(wanted);
  return {found_, complete};
}

std::span<const Token> TokenClosure::close(std::span<const Token> start) {
  begin(start);
  walk(std::numeric_limits<std::size_t>::max());  // no target: never stops early
  return queue_;
}

}  // namespace fdp
