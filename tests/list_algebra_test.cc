// The list algebra counts a name as often as it occurs, orders results by
// unsigned bytes and treats the empty name like any other.

#include <gtest/gtest.h>

#include "core/store/dependence.h"
#include "reference/literal_check.h"

namespace fdp {
namespace {

// One row of the table: two inputs and what each operation must give for them, with a_within_b the
// expected subset(a, b). Row two shows the counting: {A,A,B} against {A,B} meets in {A,B}, unites
// to {A,A,B}, and is not within b because b holds A only once.
struct AlgebraCase {
  AttributeList a;
  AttributeList b;
  AttributeList intersection;
  AttributeList d_union;
  bool a_within_b;
  bool equal;
};

TEST(ListAlgebra, CountsRepeatsAndOrdersByUnsignedBytes) {
  const AlgebraCase cases[] = {
      {{"B", "A"}, {"C", "A"}, {"A"}, {"A", "B", "C"}, false, false},
      {{"A", "A", "B"}, {"A", "B"}, {"A", "B"}, {"A", "A", "B"}, false, false},
      {{"A", "B"}, {"B", "A", "A"}, {"A", "B"}, {"A", "A", "B"}, true, false},
      {{"A", "A"}, {"A", "A"}, {"A", "A"}, {"A", "A"}, true, true},
      {{"B", "A"}, {"A", "B"}, {"A", "B"}, {"A", "B"}, true, true},
      {{""}, {"A"}, {}, {"", "A"}, false, false},
      {{"", ""}, {"", "x"}, {""}, {"", "", "x"}, false, false},
      {{}, {"A"}, {}, {"A"}, true, false},
      {{}, {}, {}, {}, true, true},
      {{"a"}, {"A"}, {}, {"A", "a"}, false, false},
      {{"\xff"}, {"b", "\x01"}, {}, {"\x01", "b", "\xff"}, false, false},
      {{"ab"}, {"a", "abc"}, {}, {"a", "ab", "abc"}, false, false},
      {{" B"}, {"B"}, {}, {" B", "B"}, false, false},
  };
  const Dependence store;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a) + " vs " + ::testing::PrintToString(c.b));
    EXPECT_EQ(store.intersection(c.a, c.b), c.intersection);
    EXPECT_EQ(store.d_union(c.a, c.b), c.d_union);
    EXPECT_EQ(store.subset(c.a, c.b), c.a_within_b);
    EXPECT_EQ(store.equals(c.a, c.b), c.equal);
    // The row carries one equal flag, so equals is checked in both argument orders.
    EXPECT_EQ(store.equals(c.b, c.a), c.equal);
  }
}

TEST(ListAlgebra, ClosureFollowsChainsAndCountsRepeats) {
  Dependence store;
  store.set_dependence("A->B");
  store.set_dependence("B->C");
  store.set_dependence("C,C->D");
  store.set_dependence("->E");
  // A->B and B->C fire. C,C->D needs C twice and ->E needs the empty name on its left, so neither
  // fires for {A}, while {C,C} gains D and {"", Z} gains E.
  EXPECT_EQ(store.closure({"A"}), (AttributeList{"A", "B", "C"}));
  EXPECT_EQ(store.closure({"C", "C"}), (AttributeList{"C", "C", "D"}));
  EXPECT_EQ(store.closure({"", "Z"}), (AttributeList{"", "E", "Z"}));
  // Nothing fires: x comes back as given, in its own order.
  EXPECT_EQ(store.closure({"Z", "Y"}), (AttributeList{"Z", "Y"}));
}

TEST(ListAlgebra, CheckLeavesTheStoreUnchanged) {
  Dependence store;
  store.set_decomposition("B,A");
  store.set_decomposition("C,B");
  store.set_dependence("B,A->C");
  store.set_dependence("C->A");
  const auto components = store.decomposition();
  const auto dependences = store.dependences();
  (void)store.check();
  (void)check_literal(store);
  // Both checks have run by here, and the store must still compare equal to the snapshots taken
  // before them.
  EXPECT_EQ(store.decomposition(), components);
  EXPECT_EQ(store.dependences(), dependences);
}

}  // namespace
}  // namespace fdp
