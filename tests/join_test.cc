// The lossless-join test: chase() on a table of small cases and on seeded
// random inputs, held to the literal chase; its steps replayed on a literal
// tableau; and every lossy witness checked to be one.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "core/explain/explanation.h"
#include "core/join/chase.h"
#include "core/join/lossless_probe.h"
#include "core/store/dependence.h"
#include "random_inputs.h"
#include "reference/literal_chase.h"
#include "verdict_cases.h"

namespace fdp {
namespace {

using testing::store_of;

bool holds(std::span<const NameId> list, NameId id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Replays the steps on the starting tableau: each must find its rows
// agreeing on the left side and make them agree on its right side, by
// exactly the names it lists. A lossless chase's steps must end right when
// the named row is complete, a lossy one's in the final tableau.
void expect_steps_replay(const Dependence& store, const JoinResult& result) {
  LiteralTableau tableau(store);
  for (std::size_t s = 0; s < result.steps.size(); ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    const ChaseStep step = result.steps[s];
    ASSERT_LT(step.dependence, store.dependence_count());
    ASSERT_LT(step.first, step.second);
    ASSERT_LT(step.second, store.components().size());
    EXPECT_FALSE(result.lossless && tableau.complete(result.component));
    EXPECT_TRUE(tableau.agree(step.first, step.second, store.left_sides()[step.dependence]));
    EXPECT_FALSE(step.agreed.empty());
    EXPECT_TRUE(std::adjacent_find(step.agreed.begin(), step.agreed.end(),
                                   std::greater_equal<>()) == step.agreed.end());
    for (const NameId id : step.agreed) {
      EXPECT_TRUE(holds(store.right_sides()[step.dependence], id));
      EXPECT_TRUE(tableau.equate(step.first, step.second, id));
    }
    EXPECT_TRUE(tableau.agree(step.first, step.second, store.right_sides()[step.dependence]));
  }
  if (result.lossless) {
    EXPECT_TRUE(tableau.complete(result.component));
  } else {
    EXPECT_EQ(tableau.numbered(), result.tableau);
  }
}

// A lossy result must be a counterexample: a relation over every name that
// satisfies every dependence, whose projections on the components join to
// the row distinguished on all of R, which the relation itself lacks.
void expect_witness(const Dependence& store, const JoinResult& result) {
  const Tableau& t = result.tableau;
  const std::size_t width = t.columns.size();
  ASSERT_EQ(t.rows, store.components().size());
  ASSERT_EQ(t.symbols.size(), t.rows * width);
  std::vector<NameId> sorted = t.columns;
  std::sort(sorted.begin(), sorted.end());
  std::vector<NameId> all(store.names().size());
  std::iota(all.begin(), all.end(), 0U);
  ASSERT_EQ(sorted, all);
  std::vector<std::size_t> place(width);
  for (std::size_t p = 0; p < width; ++p) {
    place[t.columns[p]] = p;
  }
  const auto agree = [&](std::size_t a, std::size_t b, std::span<const NameId> names) {
    return std::all_of(names.begin(), names.end(),
                       [&](NameId id) { return t.symbol(a, place[id]) == t.symbol(b, place[id]); });
  };
  const auto distinguished = [&](std::size_t row, std::span<const NameId> names) {
    return std::all_of(names.begin(), names.end(),
                       [&](NameId id) { return t.symbol(row, place[id]) == kDistinguished; });
  };
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    for (std::size_t a = 0; a < t.rows; ++a) {
      for (std::size_t b = a + 1; b < t.rows; ++b) {
        EXPECT_TRUE(!agree(a, b, store.left_sides()[i]) || agree(a, b, store.right_sides()[i]))
            << "dependence " << i << ", rows " << a << " and " << b;
      }
    }
  }
  const std::span<const NameId> r_names(t.columns.data(), t.r_columns);
  for (std::size_t c = 0; c < t.rows; ++c) {
    // Some row projects on component c to the joined row's projection.
    bool found = false;
    for (std::size_t row = 0; row < t.rows && !found; ++row) {
      found = distinguished(row, store.components()[c]);
    }
    EXPECT_TRUE(found) << "component " << c;
    EXPECT_FALSE(distinguished(c, r_names)) << "row " << c << " is the joined row";
    for (const NameId id : store.components()[c]) {
      EXPECT_LT(place[id], t.r_columns);
    }
  }
  EXPECT_EQ(result.joined, std::vector<std::uint32_t>(t.r_columns, kDistinguished));
}

// Everything chase reports, with all dependences and with the cover
// explain() uses, against the literal chase; returns the literal result.
JoinResult expect_matches_literal(const Dependence& store) {
  const JoinResult literal = literal_chase(store);
  const JoinResult plain = chase(store, false);
  EXPECT_EQ(plain, literal);
  for (JoinResult traced : {chase(store, true), explain(store, {true}).join}) {
    expect_steps_replay(store, traced);
    traced.steps.clear();
    EXPECT_EQ(traced, literal);
  }
  if (!plain.lossless) {
    expect_witness(store, plain);
  }
  return literal;
}

struct JoinCase {
  const char* name;
  std::vector<std::string> components;
  std::vector<std::string> dependences;
  // The component number the report gives (from 1), or 0 for a lossy join.
  std::size_t completed;
};

const std::vector<JoinCase>& join_cases() {
  static const std::vector<JoinCase> cases = {
      {"R1 and R2 share a key of R1", {"A,B", "A,C"}, {"A->B"}, 2},
      {"shared names determine nothing", {"A,B", "B,C"}, {"A->B"}, 0},
      {"only the third component links them", {"A,B", "C,D", "B,C"}, {"B->C", "C->D"}, 1},
      {"without the third", {"A,B", "C,D"}, {"B->C", "C->D"}, 0},
      {"a later dependence acts first", {"A,B", "B,C", "C,D"}, {"C->D", "B->C"}, 1},
      {"name only in dependences decides", {"A,B", "B,C"}, {"B->D", "D->C"}, 1},
      {"dependence-only name reached from no row", {"A,B", "B,C"}, {"A->D", "D->C"}, 0},
      {"repeat is one attribute", {"A,A", "A,B"}, {}, 2},
      {"repeats in a dependence", {"A,A,B", "A,C"}, {"A,A->B,B"}, 2},
      {"empty name shared", {",B", ",C"}, {"->B"}, 2},
      {"empty name in no component", {"A,B", "A,C"}, {"->B"}, 0},
      {"no dependences, one component is R", {"A,B", "A,B,C", "B"}, {}, 2},
      {"no dependences, none is R", {"A,B", "B,C"}, {}, 0},
      {"single component", {"A,B"}, {"A->C"}, 1},
      {"no components", {}, {}, 0},
      {"first complete row is named", {"A,B", "A,B,C"}, {"A->C"}, 1},
      {"first component is all of R", {"C,B,A", "A,B", "B,C"}, {"B->C", "A->C"}, 1},
      {"a reaches a row through a merged class",
       {"A,X", "A,Y", "Y,B"},
       {"A->B", "Y->B", "A->Y"},
       1},
      {"case and spaces are different names", {"A,B", "a, B"}, {"a->B"}, 0},
      {"only the key row holds the name no rule reaches", {"B,C", "A,B"}, {"B->C"}, 2},
      {"each row lacks a name no rule reaches", {"A,B", "B,C,D"}, {"B->C"}, 0},
      {"a name on both sides is not reached", {"A,B", "A,C"}, {"A,C->C", "A->B"}, 2},
  };
  return cases;
}

TEST(Join, TableCases) {
  for (const JoinCase& c : join_cases()) {
    SCOPED_TRACE(c.name);
    const JoinResult result = expect_matches_literal(store_of(c.components, c.dependences));
    EXPECT_EQ(result.lossless, c.completed != 0);
    EXPECT_EQ(result.lossless ? result.component + 1 : 0, c.completed);
  }
}

TEST(Join, VerdictCasesAgreeWithTheLiteralChase) {
  for (const auto& c : testing::verdict_cases()) {
    SCOPED_TRACE(c.name);
    expect_matches_literal(store_of(c.components, c.dependences));
  }
}

// The probe answers where distinguished symbols alone complete a row, names
// the first row whose closure holds R even when another completes first,
// and stays silent where only other symbols can decide.
TEST(Join, ProbeAnswersOnlyWhatItCanShow) {
  struct ProbeCase {
    const char* name;
    std::vector<std::string> components;
    std::vector<std::string> dependences;
    std::optional<std::size_t> component;
  };
  const std::vector<ProbeCase> cases = {
      {"chain through the third", {"A,B", "C,D", "B,C"}, {"B->C", "C->D"}, 0},
      {"complete at the start, an earlier row named", {"A,B", "A,B,C"}, {"A->C"}, 0},
      {"only a dependence-only name links them", {"A,B", "B,C"}, {"B->D", "D->C"}, std::nullopt},
      {"lossy", {"A,B", "B,C"}, {"A->B"}, std::nullopt},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Dependence store = store_of(c.components, c.dependences);
    std::vector<std::uint32_t> all(store.dependence_count());
    std::iota(all.begin(), all.end(), 0U);
    EXPECT_EQ(probe_lossless(store, ChaseRules(store, all)), c.component);
  }
}

// Up to six components and eight dependences, so that rows meet through
// several others and dependences must wait for later ones.
constexpr testing::Shape kChaseShape{2, 6, 6, 4, 0, 8};

TEST(Join, RandomInputsAgreeWithTheLiteralChase) {
  constexpr std::size_t kInputs = 10000;
  testing::RandomInputs inputs(20261216, kChaseShape);
  std::size_t lossless = 0;
  for (std::size_t n = 0; n < kInputs && !HasFailure(); ++n) {
    const testing::Input input = inputs.next();
    SCOPED_TRACE("input " + std::to_string(n) + ":\n" + testing::text_of(input));
    lossless += expect_matches_literal(testing::store_of(input)).lossless ? 1 : 0;
  }
  // Both outcomes in good numbers, or the inputs test little.
  EXPECT_GT(lossless, kInputs / 5);
  EXPECT_GT(kInputs - lossless, kInputs / 5);
}

// A tableau of at most 2^20 cells and at least 64 rows keeps its rows
// distinguished per column and finds agreeing rows through them; a larger
// one sorts. Padding an input
// with one dependence over fresh names, which no two rows ever agree on,
// makes its tableau large without changing the chase, so both ways must
// take the same steps in the same order.
TEST(Join, SmallAndLargeTableauxTakeTheSameSteps) {
  constexpr testing::Shape kManyRows{4, 8, 90, 3, 4, 12, 64, 1, true};
  testing::RandomInputs inputs(20261217, kManyRows);
  std::size_t steps = 0;
  for (std::size_t n = 0; n < 60 && !HasFailure(); ++n) {
    testing::Input input = inputs.next();
    SCOPED_TRACE("input " + std::to_string(n) + ":\n" + testing::text_of(input));
    const JoinResult small = chase(testing::store_of(input), true);
    std::string padding = "pad0";
    for (std::size_t k = 1; k <= (std::size_t{1} << 20) / input.components.size(); ++k) {
      padding += ",pad" + std::to_string(k);
    }
    input.dependences.push_back(padding + "->pad");
    const JoinResult large = chase(testing::store_of(input), true);
    EXPECT_EQ(large.steps, small.steps);
    EXPECT_EQ(large.lossless, small.lossless);
    steps += small.steps.size();
  }
  // Enough steps that their order was put to the test.
  EXPECT_GT(steps, 300U);
}

}  // namespace
}  // namespace fdp
