// The rules of the bit-set engines on their own: MaskRulesOf's closures by
// counts and by sweeps agree, MaskRulesOf::within lists
// exactly the rules whose left side lies within a set, and LaneClosure's 64
// closures at once agree with MaskRulesOf::close, one word wide and wider,
// and claim nothing when its sweeps are cut short.

#include "core/sets/mask_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "core/sets/lane_closure.h"
#include "core/sets/wide_bits.h"

namespace fdp {
namespace {

// A random set of about one token in `one_in` among the first `tokens`.
template <typename Set>
Set random_set(std::mt19937_64& random, std::size_t tokens, std::size_t one_in) {
  Set set{};
  for (std::size_t t = 0; t < tokens; ++t) {
    if (random() % one_in == 0) {
      set |= set_of_token<Set>(static_cast<Token>(t));
    }
  }
  return set;
}

// Rules with short left sides over `tokens` tokens, the first with an
// empty one.
template <typename Set>
MaskRulesOf<Set> random_rules(std::mt19937_64& random, std::size_t tokens, std::size_t count) {
  MaskRulesOf<Set> rules(tokens);
  rules.add(Set{}, set_of_token<Set>(0));
  for (std::size_t r = 1; r < count; ++r) {
    const auto first = static_cast<Token>(random() % tokens);
    const auto second = static_cast<Token>(random() % tokens);
    rules.add(set_of_token<Set>(first) | set_of_token<Set>(second),
              random_set<Set>(random, tokens, tokens / 2));
  }
  return rules;
}

template <typename Set>
void expect_within_lists_every_rule(std::size_t tokens) {
  std::mt19937_64 random(tokens);
  const MaskRulesOf<Set> rules = random_rules<Set>(random, tokens, 300);
  for (int n = 0; n < 50; ++n) {
    const Set set = random_set<Set>(random, tokens, 2);
    std::vector<std::uint32_t> listed{7};  // what was there stays first
    rules.within(set, listed);
    std::vector<std::uint32_t> expected{7};
    for (std::size_t r = 0; r < rules.size(); ++r) {
      if (within(rules.left(r), set)) {
        expected.push_back(static_cast<std::uint32_t>(r));
      }
    }
    EXPECT_EQ(listed, expected) << n;
  }
}

template <typename Set>
void expect_lanes_agree_with_close(std::size_t tokens) {
  std::mt19937_64 random(tokens + 1);
  for (int round = 0; round < 6; ++round) {
    MaskRulesOf<Set> rules = random_rules<Set>(random, tokens, tokens / 2 + round * tokens / 4);
    LaneClosure<Set> lanes(rules, tokens);
    // Later rules are taken too.
    rules.add(random_set<Set>(random, tokens, tokens / 2), random_set<Set>(random, tokens, 4));
    std::vector<Set> from;
    std::vector<Set> goals;
    for (std::size_t k = 0; k < 64; ++k) {
      from.push_back(random_set<Set>(random, tokens, tokens / 2));
      goals.push_back(random_set<Set>(random, tokens, tokens / 2));
    }
    // A lane that starts at its fixpoint, short of its goal (every token),
    // settles in the first sweep.
    from[0] = rules.close(Set{});
    goals[0] = random_set<Set>(random, tokens, 1);
    ASSERT_FALSE(within(goals[0], from[0])) << round;
    const Mask all = lanes.reached_goals(from, goals, ~std::size_t{0});
    // Run to the end, every lane short of its goal is at its fixpoint.
    EXPECT_EQ(lanes.settled(), ~all) << round;
    std::vector<Set> closures;
    for (std::size_t k = 0; k < 64; ++k) {
      closures.push_back(lanes.reached(k));
    }
    const Mask cut = lanes.reached_goals(from, goals, 1);
    std::size_t reached = 0;
    std::size_t settled_early = 0;
    for (std::size_t k = 0; k < 64; ++k) {
      const Set closure = rules.close(from[k]);
      const bool in_closure = within(goals[k], closure);
      EXPECT_EQ((all >> k & 1U) != 0, in_closure) << round << ' ' << k;
      EXPECT_TRUE((cut >> k & 1U) == 0 || in_closure) << round << ' ' << k;
      if (!in_closure) {
        EXPECT_EQ(closures[k], closure) << round << ' ' << k;
      }
      // Cut short, a lane holds its set and part of its closure, and all of
      // it when it says it settled.
      const Set part = lanes.reached(k);
      EXPECT_TRUE(within(from[k], part) && within(part, closure)) << round << ' ' << k;
      if ((lanes.settled() >> k & 1U) != 0) {
        EXPECT_EQ((cut >> k & 1U), 0U) << round << ' ' << k;
        EXPECT_EQ(part, closure) << round << ' ' << k;
        ++settled_early;
      }
      reached += in_closure ? 1 : 0;
    }
    EXPECT_GT(settled_early, 0U) << round;
    // Both verdicts occur, so the comparison shows something.
    EXPECT_GT(reached, 0U) << round;
    EXPECT_LT(reached, 64U) << round;
  }
}

// Both ways of closing reach the closure, and with a target, a set that
// holds it within the closure, or the closure itself when it lacks some.
template <typename Set>
void expect_counts_agree_with_sweeps(std::size_t tokens) {
  std::mt19937_64 random(tokens + 2);
  for (int round = 0; round < 4; ++round) {
    MaskRulesOf<Set> rules = random_rules<Set>(random, tokens, tokens / 2 + round * tokens / 3);
    std::size_t short_of_target = 0;
    for (int n = 0; n < 40; ++n) {
      const Set from = random_set<Set>(random, tokens, tokens / 3);
      const Set closure = rules.close_by_sweeps(from);
      EXPECT_EQ(rules.close_by_counts(from), closure) << round << ' ' << n;
      EXPECT_EQ(rules.close(from), closure) << round << ' ' << n;
      EXPECT_EQ(rules.adds_to(from), closure != from) << round << ' ' << n;
      EXPECT_FALSE(rules.adds_to(closure)) << round << ' ' << n;
      // Handed to the sweeps before any rule is taken, midway, or never.
      const std::array<std::size_t, 4> budgets{0, 1, tokens / 4, ~std::size_t{0}};
      for (const std::size_t budget : budgets) {
        EXPECT_EQ(rules.close_by_counts_then_sweeps(from, full_set<Set>(), budget), closure)
            << round << ' ' << n << ' ' << budget;
      }
      const Set target = random_set<Set>(random, tokens, tokens / 2);
      for (const Set& reached : {rules.close_by_counts(from, target), rules.close(from, target),
                                 rules.close_by_counts_then_sweeps(from, target, 1),
                                 rules.close_by_counts_then_sweeps(from, target, tokens / 4)}) {
        if (within(target, closure)) {
          EXPECT_TRUE(within(target, reached) && within(from, reached) && within(reached, closure))
              << round << ' ' << n;
        } else {
          EXPECT_EQ(reached, closure) << round << ' ' << n;
        }
      }
      short_of_target += within(target, closure) ? 0 : 1;
    }
    // Both kinds of target occur.
    EXPECT_GT(short_of_target, 0U) << round;
    EXPECT_LT(short_of_target, 40U) << round;
  }
}

// A closure that grows large through tokens each on the left of many rules:
// `close` gives up the counts midway for the sweeps (once it has asked for
// them a few times, and from then on), and still reaches the closure, or
// with a target a set between it and the closure.
template <typename Set>
MaskRulesOf<Set> wide_chain(std::size_t tokens) {
  std::mt19937_64 random(tokens + 4);
  MaskRulesOf<Set> rules(tokens);
  for (std::size_t t = 0; t + 1 < tokens; ++t) {
    // A chain t -> t + 1 that stops short of the last token, and rules that
    // need a second token, often one the chain never reaches.
    if (t + 2 != tokens) {
      rules.add(set_of_token<Set>(static_cast<Token>(t)),
                set_of_token<Set>(static_cast<Token>(t + 1)));
    }
    for (int k = 0; k < 20; ++k) {
      const auto other = static_cast<Token>(random() % tokens);
      rules.add(set_of_token<Set>(static_cast<Token>(t)) | set_of_token<Set>(other),
                set_of_token<Set>(static_cast<Token>(random() % tokens)));
    }
  }
  return rules;
}

template <typename Set>
void expect_close_switching_midway(std::size_t tokens) {
  MaskRulesOf<Set> rules = wide_chain<Set>(tokens);
  MaskRulesOf<Set> reference = wide_chain<Set>(tokens);
  const Set target = set_of_token<Set>(static_cast<Token>(tokens - 3));
  for (std::size_t start = 0; start < tokens / 2; start += tokens / 32) {
    const Set from = set_of_token<Set>(static_cast<Token>(start));
    const Set closure = reference.close_by_sweeps(from);
    EXPECT_EQ(reference.close_by_counts(from), closure) << start;
    EXPECT_EQ(rules.close(from), closure) << start;
    const Set reached = rules.close(from, target);
    EXPECT_TRUE(within(target, reached) && within(reached, closure)) << start;
  }
}

TEST(MaskRules, CloseGivesUpCountsForSweepsMidway) {
  expect_close_switching_midway<Mask>(64);
  expect_close_switching_midway<Bits<5>>(300);
}

// Rules read where they are, or taken from them by number, close and list
// as the same rules added one by one, where some add nothing (R within L,
// and ∅ -> ∅) and some have an empty left side.
template <typename Set>
void expect_read_rules_agree_with_added(std::size_t tokens) {
  std::mt19937_64 random(tokens + 3);
  std::vector<Set> left{Set{}, Set{}, set_of_token<Set>(1)};
  std::vector<Set> right{Set{}, set_of_token<Set>(2), set_of_token<Set>(1)};
  for (std::size_t r = 0; r < tokens; ++r) {
    left.push_back(random_set<Set>(random, tokens, tokens / 3));
    right.push_back(random() % 4 == 0 ? left.back() : random_set<Set>(random, tokens, tokens / 2));
  }
  MaskRulesOf<Set> read(tokens, left, right);
  MaskRulesOf<Set> added(tokens);
  for (std::size_t r = 0; r < left.size(); ++r) {
    added.add(left[r], right[r]);
  }
  EXPECT_EQ(read.size(), left.size());
  EXPECT_FALSE(read.empty_closes_empty());
  for (int n = 0; n < 40; ++n) {
    const Set from = random_set<Set>(random, tokens, tokens / 3);
    const Set closure = added.close(from);
    EXPECT_EQ(read.close_by_counts(from), closure) << n;
    EXPECT_EQ(read.close_by_sweeps(from), closure) << n;
    EXPECT_EQ(read.adds_to(from), closure != from) << n;
    EXPECT_FALSE(read.adds_to(closure)) << n;
    std::vector<std::uint32_t> listed;
    read.within(from, listed);
    std::vector<std::uint32_t> expected;
    for (std::size_t r = 0; r < left.size(); ++r) {
      if (within(left[r], from) && !(is_empty(left[r]) && is_empty(right[r]))) {
        expected.push_back(static_cast<std::uint32_t>(r));
      }
    }
    EXPECT_EQ(listed, expected) << n;
  }
  // ∅ -> ∅ alone leaves the empty set's closure empty.
  const std::vector<Set> none{Set{}};
  EXPECT_TRUE(MaskRulesOf<Set>(tokens, none, none).empty_closes_empty());

  // Rules taken from the pool by number, then copies added, then one more
  // taken by number (copied, as it comes after them), against the same
  // rules copied in the same order: the same rules, numbered alike.
  MaskRulesOf<Set> pooled(tokens);
  MaskRulesOf<Set> copied(tokens);
  pooled.use_pool(left, right);
  const std::size_t half = left.size() / 2;
  for (std::size_t r = 0; r < left.size(); ++r) {
    if (r < half || r + 1 == left.size()) {
      pooled.add_from(r);
    } else {
      pooled.add(left[r], right[r]);
    }
    copied.add(left[r], right[r]);
  }
  ASSERT_EQ(pooled.size(), copied.size());
  for (std::size_t r = 0; r < copied.size(); ++r) {
    EXPECT_EQ(pooled.left(r), copied.left(r)) << r;
    EXPECT_EQ(pooled.right(r), copied.right(r)) << r;
  }
  for (int n = 0; n < 40; ++n) {
    const Set from = random_set<Set>(random, tokens, tokens / 3);
    const Set closure = copied.close(from);
    EXPECT_EQ(pooled.close_by_counts(from), closure) << n;
    EXPECT_EQ(pooled.close_by_sweeps(from), closure) << n;
    EXPECT_EQ(pooled.adds_to(from), closure != from) << n;
    std::vector<std::uint32_t> listed;
    std::vector<std::uint32_t> expected;
    pooled.within(from, listed);
    copied.within(from, expected);
    EXPECT_EQ(listed, expected) << n;
  }
}

TEST(MaskRules, RulesReadWhereTheyAreAgreeWithRulesAdded) {
  expect_read_rules_agree_with_added<Mask>(40);
  expect_read_rules_agree_with_added<Bits<5>>(300);
}

TEST(MaskRules, ClosureByCountsAgreesWithSweepsAtEveryWidth) {
  expect_counts_agree_with_sweeps<Mask>(40);
  expect_counts_agree_with_sweeps<Bits<3>>(150);
  expect_counts_agree_with_sweeps<Bits<5>>(300);
}

TEST(MaskRules, WithinListsTheRulesInsideASetAtEveryWidth) {
  expect_within_lists_every_rule<Mask>(64);
  expect_within_lists_every_rule<Bits<2>>(100);
  expect_within_lists_every_rule<Bits<8>>(300);
  expect_within_lists_every_rule<Bits<5>>(300);
}

TEST(MaskRules, LaneClosuresAgreeWithOneClosureAtATime) {
  expect_lanes_agree_with_close<Mask>(40);
  expect_lanes_agree_with_close<Bits<2>>(100);
  expect_lanes_agree_with_close<Bits<8>>(300);
}

}  // namespace
}  // namespace fdp
