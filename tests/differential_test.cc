// The fast test (Preservation, behind Dependence::check) held to the list
// algebra on many seeded random small inputs and on every table case: the
// verdict, and for each dependence what decide reports (preserved, z, Y − z,
// the steps of the trace) against the literal loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/literal_trace.h"
#include "core/engine/preservation.h"
#include "core/store/dependence.h"
#include "verdict_cases.h"

namespace fdp {
namespace {

// Names that collide on purpose: the empty name, a space, a name with a
// space, case, and a prefix of another name.
constexpr std::array<std::string_view, 8> kNames = {"A", "B", "C", "", " ", "A B", "a", "AB"};

struct Input {
  std::vector<std::string> components;
  std::vector<std::string> dependences;
};

// The ranges the sizes of an input are drawn from.
struct Shape {
  std::size_t fewest_names;
  std::size_t most_names;
  std::size_t most_components;
  std::size_t most_component_names;
  std::size_t fewest_dependences;
  std::size_t most_dependences;
};

constexpr Shape kSmall{2, 5, 4, 4, 1, 5};

class RandomInputs {
 public:
  RandomInputs(std::uint64_t seed, const Shape& shape) : rng_(seed), shape_(shape) {}

  Input next() {
    Input input;
    // Some of the names, drawn afresh for each input.
    std::shuffle(names_.begin(), names_.end(), rng_);
    pool_ = pick(shape_.fewest_names, shape_.most_names);
    const std::size_t components = pick(0, shape_.most_components);
    for (std::size_t c = 0; c < components; ++c) {
      input.components.push_back(list(pick(1, shape_.most_component_names)));
    }
    const std::size_t dependences = pick(shape_.fewest_dependences, shape_.most_dependences);
    for (std::size_t i = 0; i < dependences; ++i) {
      input.dependences.push_back(dependence(input.components));
    }
    return input;
  }

 private:
  std::size_t pick(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(rng_);
  }
  std::string name() { return std::string(names_[pick(0, pool_ - 1)]); }
  std::string list(std::size_t size) {
    std::string text = name();
    for (std::size_t k = 1; k < size; ++k) {
      text += ',' + name();
    }
    return text;
  }
  // Most take both sides from one component, so that preserved inputs are
  // common (repeats may still ask for more than it holds), or the right side
  // from another one, so that z must cross components.
  std::string dependence(const std::vector<std::string>& components) {
    const std::size_t kind = pick(0, 4);
    if (components.empty() || kind == 0) {
      return list(pick(1, 3)) + "->" + list(pick(1, 3));
    }
    const std::string& from = components[pick(0, components.size() - 1)];
    const std::string& to = kind <= 2 ? from : components[pick(0, components.size() - 1)];
    return some_of(from, pick(1, 2)) + "->" + some_of(to, pick(1, 2));
  }
  // `size` names drawn from the list `text`.
  std::string some_of(const std::string& text, std::size_t size) {
    std::vector<std::string> names;
    for (std::size_t begin = 0;;) {
      const std::size_t comma = text.find(',', begin);
      names.push_back(text.substr(begin, comma - begin));
      if (comma == std::string::npos) {
        break;
      }
      begin = comma + 1;
    }
    std::string out = names[pick(0, names.size() - 1)];
    for (std::size_t k = 1; k < size; ++k) {
      out += ',' + names[pick(0, names.size() - 1)];
    }
    return out;
  }

  std::mt19937_64 rng_;
  Shape shape_;
  std::array<std::string_view, kNames.size()> names_ = kNames;
  std::size_t pool_ = 1;
};

Dependence store_of(const Input& input) {
  return testing::store_of(input.components, input.dependences);
}

std::string text_of(const Input& input) {
  std::string text;
  for (const auto& line : input.components) {
    text += line + '\n';
  }
  text += '\n';
  for (const auto& line : input.dependences) {
    text += line + '\n';
  }
  return text;
}

// Every report of decide for dependence i against the literal loop.
void expect_decide_matches(const Dependence& store, Preservation& fast, std::size_t i) {
  SCOPED_TRACE("dependence " + std::to_string(i));
  const AttributeList fixpoint = store.reach_literal(i);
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
}

// Returns the literal verdict.
bool expect_matches_literal(const Dependence& store) {
  const bool literal = store.check_literal();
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

TEST(Differential, TableCasesAgreeWithTheListAlgebra) {
  for (const auto& c : testing::verdict_cases()) {
    SCOPED_TRACE(c.name);
    Input input{c.components, c.dependences};
    EXPECT_EQ(expect_matches_literal(store_of(input)), c.preserved);
  }
}

}  // namespace
}  // namespace fdp
