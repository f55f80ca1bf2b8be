#include "core/sets/cover.h"

#include <algorithm>

#include "core/sets/stamp_set.h"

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

// The groups, found by hashing their left sides' token sets: open addressing
// with linear probing, at most half full. A group is known by its first
// member, whose left side (in that member's order) stands for the group's.
class LeftSides {
 public:
  LeftSides(const TokenSets& tokens, std::vector<std::uint32_t>& firsts)
      : tokens_(tokens), firsts_(firsts), slots_(1024, 0), in_left_(tokens.token_count()) {}

  // The group of dependence i, made when its left side is new.
  std::uint32_t group_of(std::uint32_t i) {
    const std::span<const Token> left = tokens_.left(i);
    in_left_.clear();
    for (const Token t : left) {
      in_left_.insert(t);
    }
    std::size_t slot = hash_of(left) & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      if (same_set(tokens_.left(firsts_[slots_[slot] - 1]), left.size())) {
        return slots_[slot] - 1;
      }
    }
    firsts_.push_back(i);
    slots_[slot] = static_cast<std::uint32_t>(firsts_.size());
    if (2 * firsts_.size() > slots_.size()) {
      grow();
    }
    return static_cast<std::uint32_t>(firsts_.size() - 1);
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
    for (std::size_t g = 0; g < firsts_.size(); ++g) {
      std::size_t slot = hash_of(tokens_.left(firsts_[g])) & (slots_.size() - 1);
      while (slots_[slot] != 0) {
        slot = (slot + 1) & (slots_.size() - 1);
      }
      slots_[slot] = static_cast<std::uint32_t>(g + 1);
    }
  }

  const TokenSets& tokens_;
  std::vector<std::uint32_t>& firsts_;
  std::vector<std::uint32_t> slots_;  // group + 1; 0 is empty
  StampSet in_left_;
};

}  // namespace

Cover::Cover(const TokenSets& tokens, TokenClosure& closure) : tokens_(tokens) {
  group();
  unite_rights();
  keep(closure);
}

void Cover::group() {
  std::vector<std::uint32_t> firsts;
  std::vector<std::uint32_t> group_of(tokens_.dependence_count());
  {
    LeftSides sides(tokens_, firsts);
    for (std::size_t i = 0; i < tokens_.dependence_count(); ++i) {
      group_of[i] = sides.group_of(static_cast<std::uint32_t>(i));
    }
  }
  group_count_ = firsts.size();
  std::vector<std::uint32_t>().swap(firsts);
  list_members(group_of);
}

void Cover::list_members(const std::vector<std::uint32_t>& group_of) {
  member_ends_.assign(group_count_ + 1, 0);
  for (const std::uint32_t g : group_of) {
    ++member_ends_[g + 1];
  }
  for (std::size_t g = 0; g < group_count_; ++g) {
    member_ends_[g + 1] += member_ends_[g];
  }
  members_.resize(group_of.size());
  std::vector<std::size_t> fill(member_ends_.begin(), member_ends_.end() - 1);
  for (std::size_t i = 0; i < group_of.size(); ++i) {
    members_[fill[group_of[i]]++] = static_cast<std::uint32_t>(i);
  }
}

void Cover::unite_rights() {
  StampSet seen(tokens_.token_count());
  merged_.assign(group_count_, kOwnRight);
  for (std::size_t g = 0; g < group_count_; ++g) {
    if (members(g).size() == 1) {
      continue;
    }
    seen.clear();
    for (const std::uint32_t i : members(g)) {
      for (const Token t : tokens_.right(i)) {
        if (seen.insert(t)) {
          rights_.push(t);
        }
      }
    }
    rights_.close_list();
    merged_[g] = static_cast<std::uint32_t>(rights_.size() - 1);
  }
}

void Cover::keep(TokenClosure& closure) {
  for (std::size_t g = 0; g < group_count_; ++g) {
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
