// The cover keeps exactly the dependences that those kept before them do not
// imply: build_cover, with its memo of left sides, against the plain
// definition, one closure per dependence.

#include "core/engine/cover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/store/dependence.h"

namespace fdp {
namespace {

std::vector<std::uint32_t> plain_cover(const TokenSets& tokens) {
  TokenClosure closure(tokens);
  std::vector<std::uint32_t> kept;
  for (std::size_t i = 0; i < tokens.dependence_count(); ++i) {
    if (!closure.reach(tokens.left(i), tokens.right(i)).complete) {
      closure.add_rule(i);
      kept.push_back(static_cast<std::uint32_t>(i));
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

TEST(Cover, KeepsExactlyWhatThoseKeptBeforeDoNotImply) {
  for (const std::size_t names : {12, 30, 60}) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::to_string(names) + " names, seed " + std::to_string(seed));
      const Dependence store = random_store(seed, names, 3000);
      const TokenSets tokens(store);
      TokenClosure closure(tokens);
      const std::vector<std::uint32_t> kept = build_cover(tokens, closure);
      EXPECT_EQ(kept, plain_cover(tokens));
      // Neither all nor none: the test means something.
      EXPECT_GT(kept.size(), 10U);
      EXPECT_LT(kept.size(), store.dependence_count() / 2);
    }
  }
}

}  // namespace
}  // namespace fdp
