#include "core/engine/cover.h"

#include <algorithm>

#include "core/engine/stamp_set.h"

namespace fdp {
namespace {

// A hash of a token set that does not depend on the order of its tokens.
std::size_t hash_of(std::span<const Token> tokens) {
  std::uint64_t h = tokens.size();
  for (const Token t : tokens) {
    std::uint64_t x = (t + 1) * 0x9e3779b97f4a7c15ULL;
    x ^= x >> 31;
    h += x * 0xbf58476d1ce4e5b9ULL;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// The groups' left sides, found by hashing the token sets: open addressing
// with linear probing, at most half full. A group keeps the left side of its
// first member, in that member's order.
class LeftSides {
 public:
  LeftSides(ListStore& lefts, std::size_t tokens)
      : lefts_(lefts), slots_(1024, 0), in_left_(tokens) {}

  // The group of `left`, made when new.
  std::uint32_t group_of(std::span<const Token> left) {
    in_left_.clear();
    for (const Token t : left) {
      in_left_.insert(t);
    }
    std::size_t slot = hash_of(left) & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      if (same_set(lefts_[slots_[slot] - 1], left.size())) {
        return slots_[slot] - 1;
      }
    }
    for (const Token t : left) {
      lefts_.push(t);
    }
    lefts_.close_list();
    slots_[slot] = static_cast<std::uint32_t>(lefts_.size());
    if (2 * lefts_.size() > slots_.size()) {
      grow();
    }
    return static_cast<std::uint32_t>(lefts_.size() - 1);
  }

 private:
  // Whether `other` holds exactly the `size` tokens in in_left_; no list
  // holds a token twice.
  [[nodiscard]] bool same_set(std::span<const Token> other, std::size_t size) const {
    return other.size() == size && std::all_of(other.begin(), other.end(),
                                               [this](Token t) { return in_left_.contains(t); });
  }

  void grow() {
    slots_.assign(slots_.size() * 2, 0);
    for (std::size_t g = 0; g < lefts_.size(); ++g) {
      std::size_t slot = hash_of(lefts_[g]) & (slots_.size() - 1);
      while (slots_[slot] != 0) {
        slot = (slot + 1) & (slots_.size() - 1);
      }
      slots_[slot] = static_cast<std::uint32_t>(g + 1);
    }
  }

  ListStore& lefts_;
  std::vector<std::uint32_t> slots_;  // group + 1; 0 is empty
  StampSet in_left_;
};

}  // namespace

Cover::Cover(const TokenSets& tokens, TokenClosure& closure) {
  group(tokens);
  unite_rights(tokens);
  keep(closure);
}

void Cover::group(const TokenSets& tokens) {
  LeftSides sides(lefts_, tokens.token_count());
  std::vector<std::uint32_t> group_of(tokens.dependence_count());
  for (std::size_t i = 0; i < tokens.dependence_count(); ++i) {
    group_of[i] = sides.group_of(tokens.left(i));
  }
  list_members(group_of);
}

void Cover::list_members(const std::vector<std::uint32_t>& group_of) {
  member_ends_.assign(lefts_.size() + 1, 0);
  for (const std::uint32_t g : group_of) {
    ++member_ends_[g + 1];
  }
  for (std::size_t g = 0; g < lefts_.size(); ++g) {
    member_ends_[g + 1] += member_ends_[g];
  }
  members_.resize(group_of.size());
  std::vector<std::size_t> fill(member_ends_.begin(), member_ends_.end() - 1);
  for (std::size_t i = 0; i < group_of.size(); ++i) {
    members_[fill[group_of[i]]++] = static_cast<std::uint32_t>(i);
  }
}

void Cover::unite_rights(const TokenSets& tokens) {
  StampSet seen(tokens.token_count());
  for (std::size_t g = 0; g < lefts_.size(); ++g) {
    seen.clear();
    for (const std::uint32_t i : members(g)) {
      for (const Token t : tokens.right(i)) {
        if (seen.insert(t)) {
          rights_.push(t);
        }
      }
    }
    rights_.close_list();
  }
}

void Cover::keep(TokenClosure& closure) {
  for (std::size_t g = 0; g < lefts_.size(); ++g) {
    if (!closure.reach(left(g), right(g)).complete) {
      closure.add_rule(left(g), right(g));
      kept_.push_back(static_cast<std::uint32_t>(g));
    }
  }
}

std::vector<std::uint32_t> cover_members(const Cover& cover) {
  std::vector<std::uint32_t> members;
  for (const std::uint32_t g : cover.kept()) {
    members.insert(members.end(), cover.members(g).begin(), cover.members(g).end());
  }
  std::sort(members.begin(), members.end());
  return members;
}

}  // namespace fdp
