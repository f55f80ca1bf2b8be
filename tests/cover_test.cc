// The cover groups the dependences by left side and keeps exactly the groups
// that those kept before them do not imply: Cover against the plain
// definitions, and every dependence implied by what it keeps.

#include "core/sets/cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/store/dependence.h"

namespace fdp {
namespace {

std::vector<Token> sorted_set(std::span<const Token> tokens) {
  std::vector<Token> set(tokens.begin(), tokens.end());
  std::sort(set.begin(), set.end());
  return set;
}

// Groups in order of first appearance: dependence i's group is the first
// group whose left side has the same tokens.
void expect_groups_by_left_side(const TokenSets& tokens, const Cover& cover) {
  std::vector<std::vector<Token>> lefts;
  std::vector<std::vector<std::uint32_t>> members;
  for (std::size_t i = 0; i < tokens.dependence_count(); ++i) {
    const auto left = sorted_set(tokens.left(i));
    const auto at = std::find(lefts.begin(), lefts.end(), left);
    if (at == lefts.end()) {
      lefts.push_back(left);
      members.push_back({static_cast<std::uint32_t>(i)});
    } else {
      members[static_cast<std::size_t>(at - lefts.begin())].push_back(
          static_cast<std::uint32_t>(i));
    }
  }
  ASSERT_EQ(cover.group_count(), lefts.size());
  for (std::size_t g = 0; g < lefts.size(); ++g) {
    EXPECT_EQ(sorted_set(cover.left(g)), lefts[g]);
    EXPECT_TRUE(std::ranges::equal(cover.members(g), members[g]));
    std::vector<Token> right;
    for (const std::uint32_t i : members[g]) {
      right.insert(right.end(), tokens.right(i).begin(), tokens.right(i).end());
    }
    std::sort(right.begin(), right.end());
    right.erase(std::unique(right.begin(), right.end()), right.end());
    EXPECT_EQ(sorted_set(cover.right(g)), right);
  }
}

// A group is kept exactly when those kept before it do not imply it.
std::vector<std::uint32_t> plain_kept(const TokenSets& tokens, const Cover& cover) {
  TokenClosure closure(tokens);
  std::vector<std::uint32_t> kept;
  for (std::size_t g = 0; g < cover.group_count(); ++g) {
    if (!closure.reach(cover.left(g), cover.right(g)).complete) {
      closure.add_rule(cover.left(g), cover.right(g));
      kept.push_back(static_cast<std::uint32_t>(g));
    }
  }
  return kept;
}

// Thousands of dependences over a few dozen names: left sides repeat often,
// and there are enough distinct ones that the memo's lookups collide. Each
// dependence points from a few names to one or two just after them, so closures
// stay partial and whether a dependence is implied varies.
Dependence random_store(std::uint64_t seed, std::size_t names, std::size_t dependences) {
  std::mt19937_64 rng(seed);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  Dependence store;
  for (std::size_t i = 0; i < dependences; ++i) {
    const std::size_t from = pick(names - 8);
    std::string line;
    const std::size_t left = 1 + pick(3);
    for (std::size_t k = 0; k < left; ++k) {
      line += (k == 0 ? "n" : ",n") + std::to_string(from + pick(4));
    }
    line += "->n" + std::to_string(from + 4 + pick(4));
    if (pick(2) == 0) {
      line += ",n" + std::to_string(from + 4 + pick(4));
    }
    store.set_dependence(line);
  }
  return store;
}

TEST(Cover, KeepsExactlyTheGroupsThoseKeptBeforeDoNotImply) {
  for (const std::size_t names : {12, 30, 60}) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::to_string(names) + " names, seed " + std::to_string(seed));
      const Dependence store = random_store(seed, names, 3000);
      const TokenSets tokens(store);
      TokenClosure closure(tokens);
      const Cover cover(tokens, closure);
      expect_groups_by_left_side(tokens, cover);
      const std::vector<std::uint32_t> kept(cover.kept().begin(), cover.kept().end());
      EXPECT_EQ(kept, plain_kept(tokens, cover));
      // Every dependence follows from what is kept.
      for (std::size_t i = 0; i < tokens.dependence_count(); ++i) {
        EXPECT_TRUE(closure.reach(tokens.left(i), tokens.right(i)).complete) << i;
      }
      // Neither all nor none: the test means something.
      EXPECT_GT(kept.size(), 5U);
      EXPECT_LT(kept.size(), cover.group_count() / 2);
    }
  }
}

}  // namespace
}  // namespace fdp
