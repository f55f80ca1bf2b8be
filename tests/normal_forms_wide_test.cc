// The normal forms on stores of more than 64 names: small parts closed
// through names outside them (part_table.h), held to every subset, and wide
// parts, whose 3NF is held to its certificate: a witness that breaks BCNF
// and keys that hold every name, each checked by plain closures.

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/normal/lane_keys.h"
#include "core/normal/lane_superkeys.h"
#include "core/normal/normal_forms.h"
#include "core/normal/set_closure.h"
#include "random_inputs.h"
#include "reference/brute_normal_forms.h"
#include "verdict_cases.h"

namespace fdp {
namespace {

// `prefix` then the number; appended, not +: GCC 12 warns of a false
// overlap there.
std::string name(char prefix, std::size_t number) {
  std::string text(1, prefix);
  text.append(std::to_string(number));
  return text;
}

std::vector<NameId> as_set(std::span<const NameId> list) {
  std::vector<NameId> set(list.begin(), list.end());
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

// Random inputs, with a chain of `pad` names outside every component from A
// to B, so that closures leave the parts for many names (none with 0).
TEST(NormalFormsWide, SmallPartsAgreeWithEverySubsetWithOrWithoutTables) {
  const struct {
    std::size_t pad;
    std::size_t tabled;
  } cases[] = {{0, 0}, {3, 12}, {70, 12}, {70, 0}};
  for (const auto& c : cases) {
    testing::RandomInputs inputs(20261218, {2, 8, 4, 6, 0, 8});
    for (int run = 0; run < 600; ++run) {
      testing::Input input = inputs.next();
      for (std::size_t p = 0; p < c.pad; ++p) {
        std::string rule = p == 0 ? std::string("A") : name('P', p - 1);
        rule.append("->").append(name('P', p));
        input.dependences.push_back(rule);
      }
      if (c.pad > 0) {
        input.dependences.push_back(name('P', c.pad - 1).append(",C->B"));
      }
      SCOPED_TRACE(testing::text_of(input).append(" tabled ").append(std::to_string(c.tabled)));
      const Dependence store = testing::store_of(input);
      const NormalForms forms = find_normal_forms(store, nullptr, c.tabled);
      for (std::size_t k = 0; k < forms.components.size(); ++k) {
        const testing::BrutePart brute(store, as_set(store.components()[k]));
        const ComponentForm& form = forms.components[k];
        EXPECT_TRUE(form.keys.complete);
        EXPECT_EQ(form.keys.keys, brute.keys());
        EXPECT_EQ(form.form, brute.form());
        if (form.violation) {
          EXPECT_TRUE(brute.witnesses(form.form, *form.violation));
        }
      }
      if (::testing::Test::HasFailure()) {
        return;
      }
    }
  }
}

// Names n0 .. n(names - 1); `rules` dependences of 2 or 3 names on the left
// and `rights` on the right, drawn from `seed`, with no name on both sides.
std::vector<std::string> random_rules(std::size_t names, std::size_t rules, std::uint64_t seed,
                                      std::size_t rights = 1) {
  std::mt19937_64 rng(seed);
  std::vector<std::string> out;
  for (std::size_t r = 0; r < rules; ++r) {
    std::vector<std::size_t> order(names);
    for (std::size_t i = 0; i < names; ++i) {
      order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), rng);
    const std::size_t left = 2 + rng() % 2;
    std::string text;
    for (std::size_t i = 0; i < left; ++i) {
      text.append(i == 0 ? "" : ",").append(name('n', order[i]));
    }
    text.append("->");
    for (std::size_t i = 0; i < rights; ++i) {
      text.append(i == 0 ? "" : ",").append(name('n', order[left + i]));
    }
    out.push_back(text);
  }
  return out;
}

std::string names_from(std::size_t first, std::size_t last) {
  std::string text;
  for (std::size_t i = first; i < last; ++i) {
    text.append(i == first ? "" : ",").append(name('n', i));
  }
  return text;
}

bool superkey(const Dependence& store, const std::vector<NameId>& set,
              const std::vector<NameId>& part) {
  std::vector<bool> in(store.names().size(), false);
  for (const NameId id : set) {
    in[id] = true;
  }
  const std::vector<bool> closed = testing::brute_closure(store, in);
  return std::all_of(part.begin(), part.end(), [&](NameId id) { return closed[id]; });
}

// 3NF shown by its certificate: X->A holds in the part, X is no superkey;
// every key listed is a superkey that loses that with any name dropped;
// and the keys hold every name of the part, so no name breaks 3NF.
void expect_certified_3nf(const Dependence& store, const std::vector<NameId>& part,
                          const ComponentForm& form) {
  ASSERT_EQ(form.form, NormalForm::k3nf);
  ASSERT_TRUE(form.violation.has_value());
  const Violation& v = *form.violation;
  std::vector<bool> in(store.names().size(), false);
  for (const NameId id : v.left) {
    in[id] = true;
    EXPECT_TRUE(std::binary_search(part.begin(), part.end(), id));
  }
  EXPECT_TRUE(std::binary_search(part.begin(), part.end(), v.right));
  EXPECT_TRUE(testing::brute_closure(store, in)[v.right]);
  EXPECT_FALSE(superkey(store, v.left, part));
  std::vector<bool> prime(store.names().size(), false);
  for (const auto& key : form.keys.keys) {
    EXPECT_TRUE(superkey(store, key, part));
    for (std::size_t i = 0; i < key.size(); ++i) {
      std::vector<NameId> fewer = key;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
      EXPECT_FALSE(superkey(store, fewer, part));
    }
    for (const NameId id : key) {
      prime[id] = true;
    }
  }
  EXPECT_TRUE(std::all_of(part.begin(), part.end(), [&](NameId id) { return prime[id]; }));
}

// One part of 80 names holding every rule (the rules are a cover of it), and
// one of 70 of them (what holds there comes through the names left out); a
// rule of two names on the right may meet a key in either or both.
TEST(NormalFormsWide, ThirdFormOfWidePartsHasItsCertificate) {
  const struct {
    std::size_t names;
    std::size_t first;  // the part is n(first) .. n(names - 1)
    std::size_t rules;
    std::uint64_t seed;
    std::size_t rights;
  } cases[] = {{80, 0, 1500, 1, 1},
               {80, 10, 1500, 2, 1},
               {100, 0, 3000, 3, 1},
               {80, 0, 1000, 5, 2},
               {90, 15, 1200, 6, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    const Dependence store = testing::store_of({names_from(c.first, c.names)},
                                               random_rules(c.names, c.rules, c.seed, c.rights));
    const NormalForms forms = find_normal_forms(store, nullptr);
    expect_certified_3nf(store, as_set(store.components()[0]), forms.components[0]);
  }
}

// Superkeys of a part of 80 names shrunk in lanes, 64 of them and a few,
// orders of every length (none too), some with names to keep: each lane
// ends where dropping its names one by one, in order, by plain closures
// ends, and that is a key when it keeps nothing. Rules of two names on the
// right and of five on the left are swept apart from the others.
TEST(NormalFormsWide, KeysInLanesShrinkAsOneByOne) {
  std::vector<std::string> rules = random_rules(80, 1300, 7);
  for (const std::string& rule : random_rules(80, 200, 9, 2)) {
    rules.push_back(rule);
  }
  for (std::size_t r = 0; r < 40; ++r) {
    std::string rule;
    for (std::size_t i = 0; i < 5; ++i) {
      rule.append(i == 0 ? "" : ",").append(name('n', (r * 7 + i * 13) % 80));
    }
    rules.push_back(rule.append("->").append(name('n', (r * 7 + 71) % 80)));
  }
  const Dependence store = testing::store_of({names_from(0, 80)}, rules);
  const std::vector<NameId> part = as_set(store.components()[0]);
  std::vector<std::uint32_t> chased(store.dependence_count());
  std::iota(chased.begin(), chased.end(), 0U);
  const SetClosure closure(store, chased);
  LaneSuperkeys lanes(closure.rules(), store.names().size());
  std::mt19937_64 rng(8);
  for (const std::size_t count : {std::size_t{64}, std::size_t{5}}) {
    std::vector<std::vector<NameId>> orders;
    std::vector<std::vector<NameId>> kept;
    while (orders.size() < count) {
      std::vector<NameId> set = part;
      std::shuffle(set.begin(), set.end(), rng);
      set.resize(orders.size() % 7 == 0 ? part.size() : 20 + rng() % 40);
      if (!superkey(store, set, part)) {
        continue;
      }
      const std::size_t keep = orders.size() % 3 == 1 ? 1 + rng() % 2 : 0;
      kept.emplace_back(set.end() - static_cast<std::ptrdiff_t>(keep), set.end());
      set.resize(set.size() - keep);
      orders.push_back(set);
    }
    orders.back().clear();
    kept.back() = part;
    WorkBudget budget(std::size_t{1} << 30);
    const auto keys = keys_in_lanes(lanes, part, orders, kept, budget);
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->size(), count);
    for (std::size_t k = 0; k < count; ++k) {
      std::vector<NameId> left = kept[k];
      left.insert(left.end(), orders[k].begin(), orders[k].end());
      for (const NameId id : orders[k]) {
        std::vector<NameId> fewer = left;
        std::erase(fewer, id);
        if (superkey(store, fewer, part)) {
          left = std::move(fewer);
        }
      }
      std::sort(left.begin(), left.end());
      EXPECT_EQ((*keys)[k], left) << k;
      if (kept[k].empty()) {
        for (const NameId id : left) {
          std::vector<NameId> fewer = left;
          std::erase(fewer, id);
          EXPECT_FALSE(superkey(store, fewer, part));
        }
      }
    }
  }
}

// n0 is on no left side: it lies in no key, and n1,n2->n0 breaks 3NF when
// n1,n2 is no superkey, so a wide part with it is never found 3NF for its
// keys.
TEST(NormalFormsWide, NameInNoKeyIsNeverCalledPrime) {
  std::vector<std::string> rules = random_rules(80, 1500, 4);
  std::erase_if(rules, [](const std::string& rule) {
    return rule.starts_with("n0,") || rule.find(",n0,") != std::string::npos ||
           rule.find(",n0-") != std::string::npos;
  });
  rules.emplace_back("n1,n2->n0");
  const Dependence store = testing::store_of({names_from(0, 80)}, rules);
  const std::vector<NameId> part = as_set(store.components()[0]);
  const NameId n1 = part[1];
  const NameId n2 = part[2];
  ASSERT_FALSE(superkey(store, {n1, n2}, part));
  const ComponentForm form = find_normal_forms(store, nullptr).components[0];
  EXPECT_NE(form.form, NormalForm::k3nf);
  EXPECT_NE(form.form, NormalForm::kBcnf);
}

}  // namespace
}  // namespace fdp
