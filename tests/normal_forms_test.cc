// The normal forms: a table of textbook cases, written as fdexplain writes
// them, and seeded random inputs held to the definitions over every subset
// (brute_normal_forms.h); a schema with a million keys shows the budget.

#include "core/normal/normal_forms.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/explain/explanation.h"
#include "core/report/json_report.h"
#include "core/report/text_normal_forms.h"
#include "random_inputs.h"
#include "reference/brute_normal_forms.h"
#include "verdict_cases.h"

namespace fdp {
namespace {

// Renders the normal-form section of store exactly as the text report writes it; the sink lives in
// its own block so it is gone before text.str() is read.
std::string section_of(const Dependence& store) {
  std::ostringstream text;
  {
    TextSink out(text);
    write_normal_forms(out, store, find_normal_forms(store, nullptr));
  }
  return text.str();
}

// One textbook row: the components and dependences in input syntax, and the whole section
// expected, with its tab-separated fields and the keys-of-R line included.
struct TextbookCase {
  const char* name;
  std::vector<std::string> components;
  std::vector<std::string> dependences;
  const char* section;
};

class Textbook : public ::testing::TestWithParam<TextbookCase> {};

TEST_P(Textbook, GivesTheFormsKeysAndWitnesses) {
  const TextbookCase& c = GetParam();
  EXPECT_EQ(section_of(testing::store_of(c.components, c.dependences)), c.section);
}

// Worked through the first row: A,B->C and C->B make A,B and A,C the keys, so C->B has a non-key
// left side but a right side inside a key, which keeps 3NF and breaks BCNF. In
// HoldsOnlyThroughNamesOutside, A->C holds in component 1 only through B, a name outside it, and
// is partial on key A,D. EmptyNameIsAName reads "A,,B" as A, the empty name and B.
const TextbookCase kTextbook[] = {
    {"ThirdButNotBoyceCodd",
     {"A,B,C"},
     {"A,B->C", "C->B"},
     "normal form\tcomponent 1 (A,B,C)\t3NF\tkeys: A,B; A,C\tBCNF fails: C->B\n"
     "keys of R\tA,B; A,C\n"},
    {"PartialDependenceIsFirst",
     {"A,B,C"},
     {"A->C"},
     "normal form\tcomponent 1 (A,B,C)\t1NF\tkeys: A,B\t2NF fails: A->C\n"
     "keys of R\tA,B\n"},
    {"TransitiveDependenceIsSecond",
     {"course,teacher,room"},
     {"course->teacher", "teacher->room"},
     "normal form\tcomponent 1 (course,teacher,room)\t2NF\tkeys: course\t3NF fails: teacher->room\n"
     "keys of R\tcourse\n"},
    {"HoldsOnlyThroughNamesOutside",
     {"A,C,D", "A,B"},
     {"A->B", "B->C"},
     "normal form\tcomponent 1 (A,C,D)\t1NF\tkeys: A,D\t2NF fails: A->C\n"
     "normal form\tcomponent 2 (A,B)\tBCNF\tkeys: A\n"
     "keys of R\tA,D\n"},
    {"NameOutsideEveryComponent",
     {"A,C"},
     {"A->X", "X->C"},
     "normal form\tcomponent 1 (A,C)\tBCNF\tkeys: A\nkeys of R\tA\n"},
    {"CycleIsBoyceCodd",
     {"A,B,C"},
     {"A->B", "B->C", "C->A"},
     "normal form\tcomponent 1 (A,B,C)\tBCNF\tkeys: A; B; C\nkeys of R\tA; B; C\n"},
    {"NoDependencies",
     {"A,B", "B,C"},
     {},
     "normal form\tcomponent 1 (A,B)\tBCNF\tkeys: A,B\n"
     "normal form\tcomponent 2 (B,C)\tBCNF\tkeys: B,C\n"
     "keys of R\tA,B,C\n"},
    {"EmptyNameIsAName",
     {"A,,B"},
     {"->B"},
     "normal form\tcomponent 1 (A,,B)\t1NF\tkeys: A,\t2NF fails: ->B\nkeys of R\tA,\n"},
    {"RepeatedNamesCountOnce",
     {"A,A,B"},
     {"A,A->B", "B->A"},
     "normal form\tcomponent 1 (A,A,B)\tBCNF\tkeys: A; B\nkeys of R\tA; B\n"},
    {"SpacesCount",
     {"A, B"},
     {"A->B"},
     "normal form\tcomponent 1 (A, B)\tBCNF\tkeys: A, B\nkeys of R\tA, B\n"},
    {"UniversityDesign",
     {"student,course,grade", "course,teacher,room"},
     {"student,course->grade", "course->teacher", "teacher->room"},
     "normal form\tcomponent 1 (student,course,grade)\tBCNF\tkeys: student,course\n"
     "normal form\tcomponent 2 (course,teacher,room)\t2NF\tkeys: course\t3NF fails: "
     "teacher->room\n"
     "keys of R\tstudent,course\n"},
};

// Each instance is named by the row's name field, so a failure names the textbook case.
INSTANTIATE_TEST_SUITE_P(Cases, Textbook, ::testing::ValuesIn(kTextbook),
                         [](const auto& info) { return std::string(info.param.name); });

// Sorted and deduplicated by id, so a component such as A,A,B becomes the name set {A,B} that the
// brute reference works over.
std::vector<NameId> as_set(std::span<const NameId> list) {
  std::vector<NameId> set(list.begin(), list.end());
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

// Holds one component's result to the brute-force reference over its names: the key search must
// have finished, keys and form must match, a violation exists exactly when the form is below BCNF,
// and the brute reference must accept it as a witness for that form.
void expect_like_brute(const Dependence& store, const std::vector<NameId>& names,
                       const ComponentForm& form) {
  const testing::BrutePart brute(store, names);
  EXPECT_TRUE(form.keys.complete);
  EXPECT_EQ(form.keys.keys, brute.keys());
  EXPECT_EQ(form.form, brute.form());
  ASSERT_EQ(form.violation.has_value(), form.form != NormalForm::kBcnf);
  if (form.violation) {
    EXPECT_TRUE(brute.witnesses(form.form, *form.violation));
  }
}

// A fixed seed makes the 3000 inputs the same on every run. Each component is checked alone, and
// the union of their name sets, deduplicated, must be the relation whose keys are checked the same
// way.
TEST(NormalForms, RandomInputsAgreeWithEverySubset) {
  testing::RandomInputs inputs(20261217, {2, 8, 4, 6, 0, 8});
  for (int run = 0; run < 3000; ++run) {
    const testing::Input input = inputs.next();
    SCOPED_TRACE(testing::text_of(input));
    const Dependence store = testing::store_of(input);
    const NormalForms forms = find_normal_forms(store, nullptr);
    ASSERT_EQ(forms.components.size(), store.components().size());
    std::vector<NameId> relation;
    for (std::size_t c = 0; c < forms.components.size(); ++c) {
      const std::vector<NameId> names = as_set(store.components()[c]);
      relation.insert(relation.end(), names.begin(), names.end());
      expect_like_brute(store, names, forms.components[c]);
    }
    relation = as_set(relation);
    EXPECT_EQ(forms.relation, relation);
    const testing::BrutePart brute(store, relation);
    EXPECT_TRUE(forms.relation_keys.complete);
    EXPECT_EQ(forms.relation_keys.keys, brute.keys());
    // Stops at the first failing input, so the scoped trace shows that input rather than a run of
    // repeated failures.
    if (::testing::Test::HasFailure()) {
      break;
    }
  }
}

// One component A1,B1,...,An,Bn with Ai->Bi and Bi->Ai: 2^n keys, each
// one name of every pair.
Dependence pairs(int n) {
  // For n = 2 this builds the component A1,B1,A2,B2 and the dependences A1->B1, B1->A1, A2->B2 and
  // B2->A2.
  std::string component;
  std::vector<std::string> dependences;
  for (int i = 1; i <= n; ++i) {
    // Appended, not "A" + ...: GCC 12 warns of a false overlap there.
    std::string a(1, 'A');
    a += std::to_string(i);
    std::string b(1, 'B');
    b += std::to_string(i);
    if (i > 1) {
      component += ',';
    }
    component += a;
    component += ',';
    component += b;
    dependences.push_back(a);
    dependences.back().append("->").append(b);
    dependences.push_back(b);
    dependences.back().append("->").append(a);
  }
  return testing::store_of({component}, dependences);
}

// A_i <-> B_i for 20 pairs: 2^20 keys, more than the budget lets the search
// count, yet every name lies in a key found and A1 -> B1 breaks BCNF, so the
// form is settled: 3NF.
// The lowest form: an undecided component hides any form above 1NF.
TEST(NormalForms, LowestFormAmongTheComponents) {
  using enum NormalForm;
  // Each row lists per-component forms and the form lowest_form must report; with no components
  // the result is BCNF.
  const struct {
    std::vector<NormalForm> forms;
    NormalForm lowest;
  } cases[] = {
      {{}, kBcnf},
      {{kBcnf, k3nf, kBcnf}, k3nf},
      {{k3nf, k2nf, kBcnf}, k2nf},
      {{kBcnf, kUndecided}, kUndecided},
      {{k2nf, kUndecided}, kUndecided},
      {{kUndecided, k1nf, kBcnf}, k1nf},
  };
  for (const auto& c : cases) {
    NormalForms forms;
    for (const NormalForm form : c.forms) {
      // Only the form of each component is set; every other field stays default.
      forms.components.emplace_back().form = form;
    }
    EXPECT_EQ(lowest_form(forms), c.lowest) << c.forms.size() << " components";
  }
}

// Each key found is 20 names long, one of every pair, and the violation has a single name on its
// left, as A1->B1 does.
TEST(NormalForms, MillionKeysStayUncountedButTheFormIsSettled) {
  const Dependence store = pairs(20);
  const NormalForms forms = find_normal_forms(store, nullptr);
  const ComponentForm& form = forms.components.front();
  EXPECT_EQ(form.form, NormalForm::k3nf);
  EXPECT_FALSE(form.keys.complete);
  EXPECT_FALSE(forms.relation_keys.complete);
  ASSERT_TRUE(form.violation.has_value());
  EXPECT_EQ(form.violation->left.size(), 1U);
  for (const auto& key : form.keys.keys) {
    EXPECT_EQ(key.size(), 20U);
  }
}

// With four pairs the 2^4 = 16 keys fit the budget, so both key lists are complete and JSON lists
// all 16, the first being A1,A2,A3,A4; the relation has the eight names. The text section shows
// ten keys and folds the other 16 - 10 = 6 into "and 6 more".
TEST(NormalForms, JsonHasTheFieldsScriptsReadAndTextListsTenKeys) {
  const Dependence store = pairs(4);
  ExplainOptions options;
  options.normal_forms = true;
  const Explanation result = explain(store, options);
  std::ostringstream json;
  write_json_report(json, store, result);
  const auto document = nlohmann::json::parse(json.str());
  const auto& forms = document.at("normal_forms");
  const auto& first = forms.at("components").at(0);
  EXPECT_EQ(first.at("form"), "3NF");
  EXPECT_EQ(first.at("keys").size(), 16U);
  EXPECT_EQ(first.at("keys").at(0), nlohmann::json({"A1", "A2", "A3", "A4"}));
  EXPECT_EQ(first.at("keys_complete"), true);
  EXPECT_EQ(first.at("violation"), nlohmann::json::parse(R"({"left":["A1"],"right":["B1"]})"));
  EXPECT_EQ(forms.at("relation").at("keys_complete"), true);
  EXPECT_EQ(forms.at("relation").at("names").size(), 8U);
  const std::string text = section_of(store);
  EXPECT_NE(text.find("; and 6 more\tBCNF fails: A1->B1\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace fdp
