#pragma once

// The cover K of a store's dependences. The dependences are first grouped by
// left side (as token sets: "A,B" and "B,A" are one group), each group
// standing for the rule X -> Y1 ∪ Y2 ∪ ..., which says exactly what its
// members say together. Read in order of first appearance, each group is
// kept unless the groups kept before it imply it (its Y lies within the
// closure of X under them). Each dropped group follows from K, so closures
// under K equal closures under all dependences; and all dependences are
// preserved exactly when every member of every kept group is.
//
// Exact for any order of the groups; this one makes K the same on every run.
//
// Cost: hashing each left side once (with a hash that ignores the order of
// its tokens), then one closure per group (TokenClosure::reach, stopping once
// Y is reached), so many dependences with one left side cost one closure
// between them. Memory: 4 bytes a dependence and 12 a group, plus the united
// right sides of groups of several members (at most the input's right
// sides); while grouping, 8 bytes more a dependence.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/sets/token_closure.h"
#include "core/sets/token_sets.h"
#include "core/store/list_store.h"

namespace fdp {

class Cover {
 public:
  // Groups the dependences of `tokens` and adds the kept groups' rules to
  // `closure`, which must have no rules yet and room for one per group.
  // `tokens` must outlive this object.
  Cover(const TokenSets& tokens, TokenClosure& closure);

  [[nodiscard]] std::size_t group_count() const { return group_count_; }
  // Group g's left side (its first member's) and the union of its members'
  // right sides.
  [[nodiscard]] std::span<const Token> left(std::size_t g) const {
    return tokens_.left(members(g).front());
  }
  [[nodiscard]] std::span<const Token> right(std::size_t g) const {
    return merged_[g] == kOwnRight ? tokens_.right(members(g).front()) : rights_[merged_[g]];
  }
  // Group g's dependences, ascending.
  [[nodiscard]] std::span<const std::uint32_t> members(std::size_t g) const {
    return {members_.data() + member_ends_[g], member_ends_[g + 1] - member_ends_[g]};
  }
  // The groups kept in K, ascending.
  [[nodiscard]] std::span<const std::uint32_t> kept() const { return kept_; }

 private:
  // A group of one member has that member's right side.
  static constexpr std::uint32_t kOwnRight = static_cast<std::uint32_t>(-1);

  void group();
  void list_members(const std::vector<std::uint32_t>& group_of);
  void unite_rights();
  void keep(TokenClosure& closure);

  const TokenSets& tokens_;
  std::size_t group_count_ = 0;
  // The united right sides of the groups of several members, and where each
  // group's stands.
  ListStore rights_;
  std::vector<std::uint32_t> merged_;
  std::vector<std::size_t> member_ends_;
  std::vector<std::uint32_t> members_;
  std::vector<std::uint32_t> kept_;
};

// The members of `cover`'s kept groups, ascending: dependences that imply
// every dependence of the store.
std::vector<std::uint32_t> cover_members(const Cover& cover);

}  // namespace fdp
