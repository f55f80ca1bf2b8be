// Each decider of the preservation test on its own, held to the list
// algebra: for every dependence a decider decides, its verdict (and, where it
// grows z, its z) is the literal one. On seeded random inputs, on small
// inputs of the shapes mined from real tables, and on every table case; the
// bit-set deciders at every width, on those inputs and on stores just past
// each width's boundary.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/generator.h"
#include "bench/mined.h"
#include "core/engine/mask_growth.h"
#include "core/engine/one_component.h"
#include "core/engine/preservation.h"
#include "core/engine/traced_growth.h"
#include "core/engine/z_growth.h"
#include "core/input/input_reader.h"
#include "core/sets/cover.h"
#include "core/sets/mask_sets.h"
#include "core/sets/wide_bits.h"
#include "random_inputs.h"
#include "reference/literal_check.h"
#include "store_of_text.h"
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

using testing::store_of_text;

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

// `text` with a first component of names no dependence holds, so that the
// store has exactly `tokens` tokens and its own come last, across the
// boundary of a word; the verdicts and every z stay the same.
std::string padded_to(const std::string& text, std::size_t tokens) {
  const Dependence store = store_of_text(text);
  const std::size_t own = TokenSets(store).token_count();
  std::string padding;
  for (std::size_t n = own; n < tokens; ++n) {
    padding += (padding.empty() ? "pad" : ",pad") + std::to_string(n);
  }
  return padding.empty() ? text : padding + '\n' + text;
}

// Small inputs of the shapes wider than a word: mined sets over 70 to 130
// attributes, and paths where each dependence is implied through the rest.
std::vector<std::string> wide_inputs() {
  std::vector<std::string> inputs;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    for (const auto kind : {bench::Decomposition::kSynthesized, bench::Decomposition::kSplit,
                            bench::Decomposition::kWide}) {
      bench::MinedShape shape = bench::wide_mined_shape({}, 70 + 20 * seed);
      shape.dependences = 40;
      shape.fewest_left = 1;
      shape.most_left = 2;
      shape.decomposition = kind;
      shape.components = 6;
      shape.seed = seed;
      std::ostringstream out;
      bench::write_mined(out, shape);
      inputs.push_back(out.str());
    }
  }
  // Paths short enough for the literal test, their names past a word.
  for (const std::size_t tokens : {65, 129}) {
    std::ostringstream path;
    bench::write_path_to_end(path, 9);
    inputs.push_back(padded_to(path.str(), tokens));
    std::ostringstream pairs;
    bench::write_pair_path_to_end(pairs, 12);
    inputs.push_back(padded_to(pairs.str(), tokens));
  }
  return inputs;
}

// Random inputs padded to just past and just below each width's boundary.
std::vector<std::string> boundary_inputs() {
  std::vector<std::string> inputs;
  const std::vector<std::string> small = random_inputs(60);
  for (const std::size_t tokens :
       {64, 65, 128, 129, 192, 193, 256, 257, 320, 321, 384, 385, 512, 513, 1024, 1025}) {
    for (const std::string& text : small) {
      inputs.push_back(padded_to(text, tokens));
    }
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

// The tokens of a bit set as the store's names, ascending as the list
// algebra sorts them.
template <typename Set>
AttributeList names_of(const Dependence& store, const TokenSets& tokens, const Set& set) {
  AttributeList names;
  for_each_token(set, [&](Token t) { names.emplace_back(store.names().name(tokens.name_of(t))); });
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

// MaskGrowthOf<Set> on `store`, fed what lies in one component as
// Preservation feeds it: the fixpoint is the literal z, and stopping once Y
// is covered gives the literal verdict. Returns the lost dependences, or
// nothing when the store has more tokens than a Set holds.
template <typename Set>
std::optional<std::size_t> expect_growth_is_literal(const Dependence& store) {
  const TokenSets tokens(store);
  const auto sets = mask_sets_of<Set>(tokens);
  if (!sets) {
    return std::nullopt;
  }
  OneComponent one(tokens, within_by_sets(*sets));
  OneComponent by_tokens(tokens, WithinComponent());
  MaskGrowthOf<Set> growth(*sets, tokens);
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    const bool holds = one.holds(i);
    EXPECT_EQ(holds, by_tokens.holds(i)) << i;
    if (holds) {
      EXPECT_TRUE(literally_preserved(store, i)) << i;
      growth.know(i);
    }
  }
  std::size_t lost = 0;
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    const Set& y = sets->right[i];
    const Set fixpoint = growth.grow(sets->left[i], y, false);
    EXPECT_EQ(names_of(store, tokens, fixpoint), reach_literal(store, i)) << i;
    const bool preserved = within(y, growth.grow(sets->left[i], y, true));
    EXPECT_EQ(preserved, literally_preserved(store, i)) << i;
    lost += preserved ? 0 : 1;
  }
  return lost;
}

// Every width that holds the store: how many held it, and the lost
// dependences each found.
struct WidthsRun {
  std::size_t widths = 0;
  std::size_t lost = 0;
};

WidthsRun expect_every_width_is_literal(const Dependence& store) {
  WidthsRun run;
  for (const auto lost :
       {expect_growth_is_literal<Mask>(store), expect_growth_is_literal<Bits<2>>(store),
        expect_growth_is_literal<Bits<3>>(store), expect_growth_is_literal<Bits<4>>(store),
        expect_growth_is_literal<Bits<5>>(store), expect_growth_is_literal<Bits<6>>(store),
        expect_growth_is_literal<Bits<8>>(store), expect_growth_is_literal<Bits<16>>(store)}) {
    if (lost) {
      ++run.widths;
      run.lost += *lost;
    }
  }
  return run;
}

// Every width, on the inputs of every shape (a store of at most 64 tokens
// is held by all eight) and on stores just past each boundary, which only
// the wider ones hold.
TEST(Deciders, MaskGrowthAtEveryWidthReachesTheLiteralFixpoint) {
  std::size_t lost = 0;
  std::size_t wide_runs = 0;
  for (const auto& inputs : {all_inputs(), wide_inputs(), boundary_inputs()}) {
    for (const std::string& text : inputs) {
      SCOPED_TRACE(text);
      const Dependence store = store_of_text(text);
      const WidthsRun run = expect_every_width_is_literal(store);
      EXPECT_GE(run.widths, TokenSets(store).token_count() <= 1024 ? 1U : 0U);
      lost += run.lost;
      wide_runs += TokenSets(store).token_count() > 64 ? run.widths : 0;
      if (HasFailure()) {
        return;
      }
    }
  }
  EXPECT_GT(lost, 5000U);
  EXPECT_GT(wide_runs, 500U);
}

// The whole test on the stores past each boundary: the width chosen for
// the store, or the token lists past 1024 tokens, give the literal verdict
// and, for each dependence, the literal outcome.
TEST(Deciders, EveryWidthOfThePipelineGivesTheLiteralVerdict) {
  std::vector<std::string> inputs = boundary_inputs();
  const std::vector<std::string> wide = wide_inputs();
  inputs.insert(inputs.end(), wide.begin(), wide.end());
  for (const std::string& text : inputs) {
    SCOPED_TRACE(text);
    const Dependence store = store_of_text(text);
    const bool literal = check_literal(store);
    EXPECT_EQ(Preservation(store).all_preserved(), literal);
    Preservation each(store);
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      const Outcome outcome = each.decide(i, nullptr, Stop::kAtFixpoint);
      EXPECT_EQ(outcome.preserved, literally_preserved(store, i)) << i;
      EXPECT_EQ(store.to_list(outcome.reached), reach_literal(store, i)) << i;
    }
  }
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
    MaskGrowth growth(*masks, tokens);
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      if (one.holds(i)) {
        growth.know(i);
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

// The traced loop with its tables laid out on first use, as on stores with
// many components of up to ten names, takes the same steps as with them laid
// out at once (which the differential test holds to the literal loop).
TEST(Deciders, TracedGrowthTakesTheSameStepsHoweverItsTablesAreLaidOut) {
  using Steps = std::vector<TracedGrowthOf<Mask>::Step>;
  const auto same = [](const Steps& a, const Steps& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
      return p.pass == q.pass && p.component == q.component && p.added == q.added;
    });
  };
  std::size_t steps = 0;
  for (const std::string& text : all_inputs()) {
    SCOPED_TRACE(text);
    const Dependence store = store_of_text(text);
    const auto masks = mask_sets_of(TokenSets(store));
    ASSERT_TRUE(masks.has_value());
    TracedGrowthOf<Mask> at_once(*masks);
    TracedGrowthOf<Mask> on_first_use(*masks, 0);
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      for (const bool stop : {true, false}) {
        const Mask& x = masks->left[i];
        const Mask& y = masks->right[i];
        EXPECT_EQ(at_once.grow(x, y, stop), on_first_use.grow(x, y, stop)) << i;
        EXPECT_TRUE(same(at_once.steps(), on_first_use.steps())) << i;
        steps += at_once.steps().size();
      }
    }
  }
  EXPECT_GT(steps, 1000U);
}

// The known rules are exact only while each lies in the union of the
// projections: told one that does not, the test calls a lost dependence
// preserved.
TEST(Deciders, MaskGrowthTrustsWhatItIsTold) {
  const Dependence store = store_of_text("A,C\nB,C\n\nA->B\nB->C\n");
  ASSERT_FALSE(check_literal(store));
  const TokenSets tokens(store);
  const auto masks = mask_sets_of(tokens);
  MaskGrowth growth(*masks, tokens);
  EXPECT_NE(masks->right[0] & ~growth.grow(masks->left[0], masks->right[0], true), 0U);
  growth.know(0);  // A->B lies in no component
  EXPECT_EQ(masks->right[0] & ~growth.grow(masks->left[0], masks->right[0], true), 0U);
}

// One word holds at most 64 tokens; past that wider sets or the token lists
// decide.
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
