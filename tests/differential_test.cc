// The fast test (Preservation, behind Dependence::check) held to the list
// algebra on many seeded random small inputs and on every table case: the
// verdict, and for each dependence what decide reports (preserved, z, Y − z,
// the steps of the trace) against the literal loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/preservation.h"
#include "core/sets/token_sets.h"
#include "core/store/dependence.h"
#include "random_inputs.h"
#include "reference/literal_check.h"
#include "reference/literal_trace.h"
#include "verdict_cases.h"

namespace fdp {
namespace {

using testing::Input;
using testing::RandomInputs;
using testing::Shape;
using testing::store_of;
using testing::text_of;

constexpr Shape kSmall{2, 5, 4, 4, 1, 5};

// Every report of decide for dependence i against the literal loop.
void expect_decide_matches(const Dependence& store, Preservation& fast, std::size_t i) {
  SCOPED_TRACE("dependence " + std::to_string(i));
  const AttributeList fixpoint = reach_literal(store, i);
  const AttributeList y = store.to_list(store.right_sides()[i]);
  const bool preserved = store.subset(y, fixpoint);

  const Outcome full = fast.decide(i, nullptr, Stop::kAtFixpoint);
  EXPECT_EQ(full.preserved, preserved);
  EXPECT_EQ(store.to_list(full.reached), fixpoint);

  const Outcome quick = fast.decide(i);
  const LiteralOutcome literal = literal_outcome(store, i);
  EXPECT_EQ(quick.preserved, preserved);
  EXPECT_EQ(store.to_list(quick.missing), literal.missing);
  EXPECT_EQ(store.to_list(full.missing), literal.missing);
  if (!preserved) {
    EXPECT_EQ(store.to_list(quick.reached), fixpoint);
  }

  std::vector<Growth> trace;
  const Outcome traced = fast.decide(i, &trace);
  EXPECT_EQ(traced.preserved, preserved);
  EXPECT_EQ(store.to_list(traced.reached), literal.reached);
  ASSERT_EQ(trace.size(), literal.steps.size());
  for (std::size_t s = 0; s < trace.size(); ++s) {
    EXPECT_EQ(trace[s].pass, literal.steps[s].pass);
    EXPECT_EQ(trace[s].component, literal.steps[s].component);
    EXPECT_EQ(store.to_list(trace[s].added), literal.steps[s].added);
  }

  // The same steps kept flat, as fdexplain keeps them.
  FlatTrace flat;
  EXPECT_EQ(fast.decide(i, flat).preserved, preserved);
  ASSERT_EQ(flat.steps.size(), literal.steps.size());
  for (std::size_t s = 0; s < flat.steps.size(); ++s) {
    const FlatTrace::Step& step = flat.steps[s];
    EXPECT_EQ(step.pass, literal.steps[s].pass);
    EXPECT_EQ(step.component, literal.steps[s].component);
    EXPECT_TRUE(std::equal(trace[s].added.begin(), trace[s].added.end(),
                           flat.names.begin() + step.first,
                           flat.names.begin() + step.first + step.count));
  }
  EXPECT_EQ(flat.names.size(),
            std::accumulate(trace.begin(), trace.end(), std::size_t{0},
                            [](std::size_t n, const Growth& g) { return n + g.added.size(); }));
}

// Returns the literal verdict.
bool expect_matches_literal(const Dependence& store) {
  const bool literal = check_literal(store);
  EXPECT_EQ(store.check(), literal);
  Preservation fast(store);
  EXPECT_EQ(fast.all_preserved(), literal);
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    expect_decide_matches(store, fast, i);
  }
  return literal;
}

TEST(Differential, RandomSmallInputsAgreeWithTheListAlgebra) {
  constexpr std::size_t kInputs = 10000;
  RandomInputs inputs(20260105, kSmall);
  std::size_t preserved = 0;
  for (std::size_t n = 0; n < kInputs && !HasFailure(); ++n) {
    const Input input = inputs.next();
    SCOPED_TRACE("input " + std::to_string(n) + ":\n" + text_of(input));
    preserved += expect_matches_literal(store_of(input)) ? 1 : 0;
  }
  // Both verdicts in good numbers, or the inputs test little.
  EXPECT_GT(preserved, kInputs / 5);
  EXPECT_GT(kInputs - preserved, kInputs / 5);
}

// `input` with a first component of names no dependence holds, so that the
// store has `tokens` tokens and its own names come last, past a word's
// boundary; nothing else changes.
Input padded_to(Input input, std::size_t tokens) {
  const std::size_t own = TokenSets(store_of(input)).token_count();
  std::string padding;
  for (std::size_t n = own; n < tokens; ++n) {
    padding += (padding.empty() ? "pad" : ",pad") + std::to_string(n);
  }
  if (!padding.empty()) {
    input.components.insert(input.components.begin(), padding);
  }
  return input;
}

// Stores just past and just below each width of the bit sets, and past the
// widest, where the token lists decide.
TEST(Differential, StoresAtEachWidthBoundaryAgreeWithTheListAlgebra) {
  RandomInputs inputs(20261217, kSmall);
  for (const std::size_t tokens :
       {64, 65, 128, 129, 192, 193, 256, 257, 320, 321, 384, 385, 512, 513, 1024, 1025}) {
    for (std::size_t n = 0; n < 100 && !HasFailure(); ++n) {
      const Input input = padded_to(inputs.next(), tokens);
      SCOPED_TRACE(std::to_string(tokens) + " tokens, input " + std::to_string(n) + ":\n" +
                   text_of(input));
      expect_matches_literal(store_of(input));
    }
  }
}

// Stores where a shortcut of the traced loop would go wrong: a closure that
// leaves the component and comes back (its own dependences reach only part
// of what it adds), a component revisited in a later pass once another added
// a name of it, one of more than ten names (kept apart from the small ones),
// and steps before and after the component that added them. Each also past
// a word's boundary, for the wider bit sets.
TEST(Differential, TraceFixturesAgreeWithTheLiteralLoop) {
  const std::vector<std::pair<const char*, Input>> fixtures = {
      {"closure leaves the component and comes back", {{"A,B,C", "A,D"}, {"A->C", "A->D", "D->B"}}},
      {"revisited once a later component adds a name",
       {{"A,B,R", "P,Q"}, {"P->Q", "A,Q->B", "A,P->B", "A,P->R"}}},
      {"large component revisited",
       {{"A,B,C,D,E,F,G,H,I,J,Q", "P,Q", "B,K"}, {"P->Q", "A,Q->B", "B->K", "A,P->K"}}},
      {"steps before and after the adding component",
       {{"C,D", "A,B", "B,C", "D,E"}, {"A->B", "B->C", "C->D", "D->E", "A->E"}}},
  };
  for (const auto& [name, input] : fixtures) {
    for (const std::size_t tokens : {0, 65, 129, 257}) {
      SCOPED_TRACE(std::string(name) + ", " + std::to_string(tokens) + " tokens");
      expect_matches_literal(store_of(padded_to(input, tokens)));
    }
  }
}

// A store long enough for the shortcuts that judge how well the known rules
// do: first many lost dependences X -> c across two components (some with
// a fixpoint past X found only through a name outside both), so that the
// lane batches and then the z loop's closures under the known rules give
// way; then the same dependences preserved through a dependence inside the
// second component or only through the name outside, which the passes must
// find from X alone. Over two words of names.
Input judged_shortcuts_fixture() {
  Input input;
  constexpr int kLostGroups = 50;
  constexpr int kGroups = 60;
  // Names and lists joined by appending, which GCC 12's -Wrestrict accepts.
  const auto joined = [](const std::string& first, const char* between, const std::string& second) {
    std::string list = first;
    list.append(between).append(second);
    return list;
  };
  const auto name = [](char letter, int k) {
    std::string text(1, letter);
    text.append(std::to_string(k));
    return text;
  };
  input.components.emplace_back("c");
  for (int k = 0; k < kGroups; ++k) {
    const std::string a = name('a', k);
    const std::string b = name('b', k);
    input.components.push_back(joined(a, ",", b));
    input.components.push_back(joined(b, ",", "c"));
    if (k % 10 == 0) {
      const std::string y = name('y', k);
      input.components.push_back(joined(y, ",", name('w', k)));
      input.dependences.push_back(joined(a, "->", y));
      input.dependences.push_back(joined(y, "->", b));
    } else {
      input.dependences.push_back(joined(a, "->", b));
    }
    if (k >= kLostGroups) {
      input.dependences.push_back(joined(b, "->", "c"));
    }
    // X -> c for X of a alone and with the a of a lost group.
    input.dependences.push_back(joined(a, "->", "c"));
    for (int step = 1; step <= 3; ++step) {
      const std::string other = name('a', (k + step) % kLostGroups);
      input.dependences.push_back(joined(joined(a, ",", other), "->", "c"));
    }
  }
  return input;
}

// Each dependence decided as fdexplain does, in order and with nothing in
// between, against the token lists' engine (held to the literal loop
// above), which has none of these shortcuts.
TEST(Differential, JudgedShortcutsAgreeWithTheTokenLists) {
  const Dependence store = store_of(judged_shortcuts_fixture());
  EXPECT_FALSE(check_literal(store));
  Preservation fast(store);
  Preservation lists(store, /*bit_masks=*/false);
  std::size_t preserved = 0;
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    SCOPED_TRACE("dependence " + std::to_string(i));
    const Outcome quick = fast.decide(i);
    const Outcome expected = lists.decide(i, nullptr, Stop::kAtFixpoint);
    ASSERT_EQ(quick.preserved, expected.preserved);
    EXPECT_EQ(quick.missing, expected.missing);
    if (!quick.preserved) {
      EXPECT_EQ(quick.reached, expected.reached);
    }
    preserved += quick.preserved ? 1 : 0;
  }
  // Lost: the 200 X -> c of the lost groups, and the 6 a -> y and y -> b.
  EXPECT_EQ(store.dependence_count() - preserved, 212U);
}

// Over a thousand components, so that the traced loop's passes go over
// them in several blocks: a chain whose steps run backwards through the
// blocks, one pass each, and one that runs forwards, some steps a component
// apart, with a large component on the way; among them fillers over other
// names, some with a chain's name, some with dependences between them.
// Then the same number of random components of two or three of the names.
Input many_components_fixture(bool random, std::uint64_t seed) {
  Input input;
  std::mt19937_64 rng(seed);
  const auto pick = [&rng](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const auto name = [](char letter, std::size_t k) {
    std::string text(1, letter);
    text.append(std::to_string(k));
    return text;
  };
  const auto joined = [](const std::string& a, const char* between, const std::string& b) {
    std::string text = a;
    text.append(between).append(b);
    return text;
  };
  constexpr std::size_t kComponents = 1100;
  constexpr std::size_t kChain = 8;
  for (std::size_t c = 0; c < kComponents; ++c) {
    const std::string g = name('g', pick(12));
    const std::string other =
        c % 9 == 0 ? name(c % 2 == 0 ? 'b' : 'f', pick(kChain)) : name('g', pick(12));
    input.components.push_back(joined(g, ",", other));
  }
  for (std::size_t k = 0; k + 1 < kChain; ++k) {
    input.components[kComponents - 1 - 150 * k] = joined(name('b', k), ",", name('b', k + 1));
    input.components[40 + 150 * k + k % 2] = joined(name('f', k), ",", name('f', k + 1));
    input.dependences.push_back(joined(name('b', k), "->", name('b', k + 1)));
    input.dependences.push_back(joined(name('f', k), "->", name('f', k + 1)));
  }
  input.components[600] = "g0,g1,g2,g3,g4,g5,g6,g7,g8,g9,g10,b7";
  for (const char* dependence :
       {"b0->b7", "f0->f7", "b0->f7", "f0->g3", "b7->g0", "g0,g1->g2", "g2->f1", "f3->g4",
        "g4,g5->b2", "b0,f0->g9", "g6->g7", "f7->b5"}) {
    input.dependences.emplace_back(dependence);
  }
  if (random) {
    for (std::string& component : input.components) {
      const std::size_t names = 2 + pick(2);
      component = name('n', pick(24));
      for (std::size_t k = 1; k < names; ++k) {
        component.append(",").append(name('n', pick(24)));
      }
    }
    for (std::string& dependence : input.dependences) {
      dependence =
          joined(joined(name('n', pick(24)), ",", name('n', pick(24))), "->", name('n', pick(24)));
    }
  }
  return input;
}

TEST(Differential, TracesOverManyComponentsAgreeWithTheLiteralLoop) {
  for (const bool random : {false, true}) {
    SCOPED_TRACE(random ? "random" : "chains");
    expect_matches_literal(store_of(many_components_fixture(random, 20261217)));
  }
}

TEST(Differential, TableCasesAgreeWithTheListAlgebra) {
  for (const auto& c : testing::verdict_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(expect_matches_literal(store_of(c.components, c.dependences)), c.preserved);
  }
}

}  // namespace
}  // namespace fdp
