// The repair: which components it adds, on a table of small cases, and on
// seeded random inputs that lose something, the promise it makes, held to
// the list algebra: the repaired file keeps the input's lines, preserves
// every dependence, and loses one again without any one added component or
// any one name of one; and both engines of its tests make the same repair.

#include "core/repair/repair.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/explain/explanation.h"
#include "core/input/input_reader.h"
#include "core/join/chase.h"
#include "core/report/repaired_input.h"
#include "core/report/text_sink.h"
#include "random_inputs.h"
#include "reference/literal_check.h"
#include "store_of_text.h"

namespace fdp {
namespace {

using testing::store_of_text;

std::string repaired_text(const Dependence& store) {
  const Explanation result = explain(store, {false, true});
  std::ostringstream out;
  write_repaired_input(out, store, *result.repair);
  return out.str();
}

struct RepairCase {
  const char* name;
  std::string input;
  std::vector<std::string> added;  // the component lines the repair adds
};

TEST(Repair, AddsTheExpectedComponents) {
  const RepairCase cases[] = {
      {"one lost dependence", "A,C\nB,C\n\nA->B\nB->C\n", {"A,B"}},
      {"one per left side", "A,D\n\nA->B\nA->C\n", {"A,B,C"}},
      {"left out when others imply it", "A,D\n\nA->B\nB->C\nA,D->C\n", {"A,B", "B,C"}},
      {"only the names not reached", "A,B\n\nA->B,C\n", {"A,C"}},
      {"repeated left name", "A,B\n\nA,A->B\n", {"A,A,B"}},
      {"repeated right name", "B,A\n\nB->A,A\n", {"B,A,A"}},
      {"empty right name", "A\n\nA->\n", {"A,"}},
      {"empty left name", "B\n\n->B\n", {"B,"}},
      {"nothing lost", "A,B\nB,C\n\nA->B\nB->C\n", {}},
      {"no dependences", "A,B\n", {}},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Dependence store = store_of_text(c.input);
    const Explanation result = explain(store, {false, true});
    ASSERT_TRUE(result.repair.has_value());
    std::vector<std::string> added;
    for (const auto& names : result.repair->added) {
      std::ostringstream line;
      TextSink sink(line);
      sink.names(store.names(), names);
      sink.flush();
      added.push_back(line.str());
    }
    EXPECT_EQ(added, c.added);
  }
}

TEST(Repair, WritesTheInputWithTheAddedComponents) {
  const Dependence store = store_of_text("\nA, B\nB,C\n\n\nA->B\n\nB->C\nC\n");
  EXPECT_EQ(repaired_text(store), "A, B\nB,C\nA,B\nC,\n\nA->B\nB->C\nC->\n");
  EXPECT_EQ(repaired_text(store_of_text("")), "\n");
  // A name that ends in CR, last on its line, keeps its CR when read again.
  EXPECT_EQ(repaired_text(store_of_text("A,B\r\r\n\nA->B\r\r\nB\r->C\r\n")),
            "A,B\r\r\nB\r,C\n\nA->B\r\r\nB\r->C\n");
}

// Random inputs over few names, with repeats and the empty name, that lose
// something: one to four components of two to four names, one to six
// dependences drawn freely from the names.
std::vector<std::string> lossy_inputs(std::size_t count) {
  constexpr testing::Shape kLossyShape{.fewest_names = 7,
                                       .most_names = 7,
                                       .most_components = 4,
                                       .most_component_names = 4,
                                       .fewest_dependences = 1,
                                       .most_dependences = 6,
                                       .fewest_components = 1,
                                       .fewest_component_names = 2,
                                       .free_dependences = true};
  testing::RandomInputs random(20261216, kLossyShape);
  std::vector<std::string> inputs;
  while (inputs.size() < count) {
    std::string text = testing::text_of(random.next());
    if (!check_literal(store_of_text(text))) {
      inputs.push_back(std::move(text));
    }
  }
  return inputs;
}

// `store` with component c left out, or with the last copy of name n in it
// left out when n is given.
Dependence without(const Dependence& store, std::size_t c, const std::string* name) {
  Dependence changed;
  const auto components = store.decomposition();
  for (std::size_t k = 0; k < components.size(); ++k) {
    AttributeList list = components[k];
    if (k == c && name == nullptr) {
      continue;
    }
    if (k == c) {
      list.erase(std::find(list.rbegin(), list.rend(), *name).base() - 1);
    }
    std::string line;
    for (std::size_t p = 0; p < list.size(); ++p) {
      line += (p == 0 ? "" : ",") + list[p];
    }
    changed.set_decomposition(line);
  }
  std::ostringstream deps;
  for (const auto& [left, right] : store.dependences()) {
    std::string line;
    for (std::size_t p = 0; p < left.size(); ++p) {
      line += (p == 0 ? "" : ",") + left[p];
    }
    line += "->";
    for (std::size_t p = 0; p < right.size(); ++p) {
      line += (p == 0 ? "" : ",") + right[p];
    }
    changed.set_dependence(line);
  }
  return changed;
}

TEST(Repair, KeepsItsPromiseOnRandomLossyInputs) {
  std::size_t added = 0;
  for (const std::string& text : lossy_inputs(400)) {
    SCOPED_TRACE(text);
    const Dependence store = store_of_text(text);
    const Dependence fixed = store_of_text(repaired_text(store));
    // Token lists and bit masks make the same repair.
    const Explanation result = explain(store, {false, false});
    const std::vector<std::uint32_t> lost = lost_dependences(result);
    EXPECT_EQ(repair(store, lost, false).added, repair(store, lost, true).added);
    // The input's own lines, in order, then the added components.
    const auto before = store.decomposition();
    const auto after = fixed.decomposition();
    ASSERT_GT(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(fixed.dependences(), store.dependences());
    EXPECT_TRUE(check_literal(fixed));
    // Every added component, and every name of one, is needed.
    for (std::size_t c = before.size(); c < after.size(); ++c) {
      ++added;
      EXPECT_FALSE(check_literal(without(fixed, c, nullptr))) << "component " << c;
      for (const std::string& name : after[c]) {
        EXPECT_FALSE(check_literal(without(fixed, c, &name)))
            << "component " << c << " without '" << name << "'";
      }
    }
  }
  EXPECT_GT(added, 400U);
}

// With the keys in hand (--normal-forms), the repaired input is preserving
// and joins losslessly on every input the join's property test draws, the
// lossy ones included; the key component comes last, only when needed, and
// every lost dependence is restored by some added component.
TEST(Repair, WithTheKeysTheRepairedInputJoinsLosslessly) {
  testing::RandomInputs inputs(20261216, {2, 6, 6, 4, 0, 8});
  std::size_t mended = 0;
  for (int run = 0; run < 2000; ++run) {
    const testing::Input input = inputs.next();
    SCOPED_TRACE(testing::text_of(input));
    // Read as a file reads, since the repaired input is one.
    const Dependence store = store_of_text(testing::text_of(input));
    if (store.components().empty()) {
      continue;  // no component, no row: lossy, with nothing to add
    }
    ExplainOptions options;
    options.repair = true;
    options.normal_forms = true;
    const Explanation result = explain(store, options);
    const Repair& made = *result.repair;
    std::ostringstream out;
    write_repaired_input(out, store, made);
    const Dependence fixed = store_of_text(out.str());
    EXPECT_TRUE(check_literal(fixed));
    EXPECT_TRUE(chase(fixed, false).lossless) << out.str();
    ASSERT_EQ(made.restores.size(), made.added.size());
    std::vector<bool> restored(store.dependence_count(), false);
    for (const auto& list : made.restores) {
      for (const std::uint32_t i : list) {
        EXPECT_FALSE(result.outcomes[i].preserved) << "restores a dependency never lost: " << i;
        restored[i] = true;
      }
    }
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      EXPECT_TRUE(result.outcomes[i].preserved || restored[i]) << "dependency " << i;
    }
    // The key component is added only when the repair alone joins lossily.
    Repair plain = made;
    if (made.for_join) {
      ++mended;
      plain.added.pop_back();
      EXPECT_TRUE(made.restores.back().empty());
    }
    std::ostringstream plain_out;
    write_repaired_input(plain_out, store, plain);
    EXPECT_EQ(chase(store_of_text(plain_out.str()), false).lossless, !made.for_join);
    if (::testing::Test::HasFailure()) {
      break;
    }
  }
  EXPECT_GT(mended, 100U);
}

}  // namespace
}  // namespace fdp
