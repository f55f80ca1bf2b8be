// Each decider of the preservation test on its own, held to the list
// algebra: for every dependence a decider decides, its verdict (and, where it
// grows z, its z) is the literal one. On seeded random inputs, on small
// inputs of the shapes mined from real tables, and on every table case.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bench/mined.h"
#include "core/engine/mask_growth.h"
#include "core/engine/one_component.h"
#include "core/engine/preservation.h"
#include "core/engine/z_growth.h"
#include "core/input/input_reader.h"
#include "core/sets/cover.h"
#include "core/sets/mask_sets.h"
#include "random_inputs.h"
#include "reference/literal_check.h"
#include "verdict_cases.h"

namespace fdp {
namespace {

// Up to four components of one to four names, one to six dependences.
constexpr testing::Shape kRandomShape{.fewest_names = 7,
                                      .most_names = 7,
                                      .most_components = 4,
                                      .most_component_names = 4,
                                      .fewest_dependences = 1,
                                      .most_dependences = 6};

Dependence store_of_text(const std::string& text) {
  std::istringstream in(text);
  Dependence store;
  read_input(in, store);
  return store;
}

// Small inputs of every mined shape: few attributes, so that the literal
// test stays quick, and short left sides, so that closures reach far.
std::vector<std::string> mined_inputs() {
  std::vector<std::string> inputs;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    for (const auto kind : {bench::Decomposition::kSynthesized, bench::Decomposition::kSplit,
                            bench::Decomposition::kWide}) {
      bench::MinedShape shape;
      shape.attributes = 7;
      shape.dependences = 14;
      shape.fewest_left = 1;
      shape.most_left = 3;
      shape.decomposition = kind;
      shape.components = 4;
      shape.seed = seed;
      std::ostringstream out;
      bench::write_mined(out, shape);
      inputs.push_back(out.str());
    }
  }
  for (const std::size_t length : {2, 3, 9}) {
    std::ostringstream out;
    bench::write_chain(out, length);
    inputs.push_back(out.str());
  }
  return inputs;
}

// Random inputs over a few names that collide on purpose (the empty name, a
// space, case, repeats), with the dependences mostly inside components.
std::vector<std::string> random_inputs(std::size_t count) {
  testing::RandomInputs random(20261216, kRandomShape);
  std::vector<std::string> inputs;
  for (std::size_t n = 0; n < count; ++n) {
    inputs.push_back(testing::text_of(random.next()));
  }
  return inputs;
}

std::vector<std::string> table_inputs() {
  std::vector<std::string> inputs;
  for (const auto& c : testing::verdict_cases()) {
    inputs.push_back(testing::text_of({c.components, c.dependences}));
  }
  return inputs;
}

std::vector<std::string> all_inputs() {
  std::vector<std::string> inputs = random_inputs(3000);
  for (auto& more : {mined_inputs(), table_inputs()}) {
    inputs.insert(inputs.end(), more.begin(), more.end());
  }
  return inputs;
}

// The tokens of a mask as the store's names, ascending as the list algebra
// sorts them.
AttributeList names_of(const Dependence& store, const TokenSets& tokens, Mask mask) {
  AttributeList names;
  for (; mask != 0; mask &= mask - 1) {
    names.emplace_back(
        store.names().name(tokens.name_of(static_cast<Token>(std::countr_zero(mask)))));
  }
  std::sort(names.begin(), names.end());
  return names;
}

AttributeList names_of(const Dependence& store, const TokenSets& tokens,
                       std::span<const Token> list) {
  AttributeList names;
  for (const Token t : list) {
    names.emplace_back(store.names().name(tokens.name_of(t)));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool literally_preserved(const Dependence& store, std::size_t i) {
  return store.subset(store.to_list(store.right_sides()[i]), reach_literal(store, i));
}

TEST(Deciders, OneComponentDecidesOnlyPreservedOnes) {
  std::size_t decided = 0;
  for (const std::string& text : all_inputs()) {
    SCOPED_TRACE(text);
    const Dependence store = store_of_text(text);
    const TokenSets tokens(store);
    const auto masks = mask_sets_of(tokens);
    OneComponent by_masks(tokens, masks ? &*masks : nullptr);
    OneComponent by_tokens(tokens, nullptr);
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      const bool holds = by_masks.holds(i);
      EXPECT_EQ(holds, by_tokens.holds(i)) << i;
      if (holds) {
        ++decided;
        EXPECT_TRUE(literally_preserved(store, i)) << i;
      }
    }
  }
  EXPECT_GT(decided, 1000U);
}

// MaskGrowth, fed what lies in one component as Preservation feeds it, and
// learning across the dependences of a store: the fixpoint is the literal z,
// and stopping once Y is covered gives the literal verdict.
TEST(Deciders, MaskGrowthReachesTheLiteralFixpoint) {
  std::size_t lost = 0;
  for (const std::string& text : all_inputs()) {
    SCOPED_TRACE(text);
    const Dependence store = store_of_text(text);
    const TokenSets tokens(store);
    const auto masks = mask_sets_of(tokens);
    ASSERT_TRUE(masks.has_value());
    OneComponent one(tokens, &*masks);
    MaskGrowth growth(*masks);
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      if (one.holds(i)) {
        growth.know(masks->left[i], masks->right[i]);
      }
    }
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      const Mask y = masks->right[i];
      const Mask fixpoint = growth.grow(masks->left[i], y, false);
      EXPECT_EQ(names_of(store, tokens, fixpoint), reach_literal(store, i)) << i;
      const bool preserved = (y & ~growth.grow(masks->left[i], y, true)) == 0;
      EXPECT_EQ(preserved, literally_preserved(store, i)) << i;
      lost += preserved ? 0 : 1;
    }
  }
  EXPECT_GT(lost, 1000U);
}

// The known rules are exact only while each lies in the union of the
// projections: told one that does not, the test calls a lost dependence
// preserved.
TEST(Deciders, MaskGrowthTrustsWhatItIsTold) {
  const Dependence store = store_of_text("A,C\nB,C\n\nA->B\nB->C\n");
  ASSERT_FALSE(check_literal(store));
  const TokenSets tokens(store);
  const auto masks = mask_sets_of(tokens);
  MaskGrowth growth(*masks);
  EXPECT_NE(masks->right[0] & ~growth.grow(masks->left[0], masks->right[0], true), 0U);
  growth.know(masks->left[0], masks->right[0]);  // A->B lies in no component
  EXPECT_EQ(masks->right[0] & ~growth.grow(masks->left[0], masks->right[0], true), 0U);
}

// Bit masks hold at most 64 tokens; past that the token-list engine decides.
TEST(Deciders, MasksOnlyUpTo64Tokens) {
  for (const std::size_t names : {64, 65}) {
    std::ostringstream text;
    for (std::size_t n = 0; n < names; ++n) {
      text << 'n' << n << (n + 1 < names ? ',' : '\n');
    }
    text << "\nn0->n1\n";
    const Dependence store = store_of_text(text.str());
    const TokenSets tokens(store);
    EXPECT_EQ(mask_sets_of(tokens).has_value(), names <= 64) << names;
    EXPECT_TRUE(Preservation(store).all_preserved());
  }
}

// ZGrowth under the cover K: every z is the literal one, so closures under K
// equal closures under all dependences.
TEST(Deciders, ZGrowthUnderTheCoverReachesTheLiteralFixpoint) {
  for (const std::string& text : all_inputs()) {
    SCOPED_TRACE(text);
    const Dependence store = store_of_text(text);
    const TokenSets tokens(store);
    TokenClosure closure(tokens);
    const Cover cover(tokens, closure);
    ZGrowth growth(tokens, closure);
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      growth.grow(tokens.left(i), tokens.right(i), false, nullptr);
      EXPECT_EQ(names_of(store, tokens, growth.z()), reach_literal(store, i)) << i;
    }
  }
}

// The whole pipeline either way: the verdict over the cover's groups (the
// token-list engine) and over each dependence (bit masks) is the literal one.
TEST(Deciders, BothEnginesGiveTheLiteralVerdict) {
  std::size_t preserved = 0;
  for (const std::string& text : all_inputs()) {
    SCOPED_TRACE(text);
    const Dependence store = store_of_text(text);
    const bool literal = check_literal(store);
    EXPECT_EQ(Preservation(store, false).all_preserved(), literal);
    EXPECT_EQ(Preservation(store, true).all_preserved(), literal);
    preserved += literal ? 1 : 0;
  }
  EXPECT_GT(preserved, 300U);
}

}  // namespace
}  // namespace fdp
