/*
 * Pins down how one input line is split into names: a component line at every comma, a dependency
 * line at its first '->' and then each side at commas, with spaces, tabs, empty names, repeats and
 * any byte kept as written. Each case feeds one line to a fresh Dependence through
 * set_decomposition or set_dependence and reads back the single entry it made. The last test adds
 * several lines and checks that they stay in call order.
 */
#include "core/store/line_syntax.h"

#include <gtest/gtest.h>

#include "core/store/dependence.h"

namespace fdp {
namespace {

// A line and the names it must give; even the empty line gives one empty name, never none.
struct ComponentCase {
  const char* line;
  AttributeList names;
};

TEST(LineSyntax, ComponentLinesSplitAtEveryComma) {
  const ComponentCase cases[] = {
      {"A,B,C", {"A", "B", "C"}},
      {"AB", {"AB"}},
      {"A,,B", {"A", "", "B"}},
      {"A, B", {"A", " B"}},
      {"A,", {"A", ""}},
      {"", {""}},
      {",", {"", ""}},
      {"A->B", {"A->B"}},
      {" \t", {" \t"}},
      {"A,A", {"A", "A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A new store for each case holds exactly the one entry checked, and the ASSERT on its size
    // stops before [0] could read an empty list.
    Dependence store;
    store.set_decomposition(c.line);
    ASSERT_EQ(store.decomposition().size(), 1U);
    EXPECT_EQ(store.decomposition()[0], c.names);
  }
}

struct DependenceCase {
  const char* line;
  AttributeList left;
  AttributeList right;
};

TEST(LineSyntax, DependenceLinesSplitAtTheFirstArrow) {
  const DependenceCase cases[] = {
      {"A,B->C", {"A", "B"}, {"C"}},
      {"A->B->C", {"A"}, {"B->C"}},
      {"A-->B", {"A-"}, {"B"}},
      {"->B", {""}, {"B"}},
      {"A->", {"A"}, {""}},
      {"->", {""}, {""}},
      {"A ,B-> C", {"A ", "B"}, {" C"}},
      // No arrow: as if "->" stood at the end of the line.
      {"A,B", {"A", "B"}, {""}},
      {"A-B>C", {"A-B>C"}, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Dependence store;
    store.set_dependence(c.line);
    ASSERT_EQ(store.dependences().size(), 1U);
    EXPECT_EQ(store.dependences()[0], DependencePair(c.left, c.right));
  }
}

TEST(LineSyntax, StoreKeepsInputOrderAndExactBytes) {
  Dependence store;
  store.set_decomposition("A,B");
  store.set_decomposition("B,C");
  store.set_dependence("A->B");
  // Length 5 keeps the NUL; the comma splits these bytes into "\xff\x80" and "\0x", so a NUL does
  // not end a name.
  const std::string odd("\xff\x80,\0x", 5);
  store.set_dependence(odd + "->a");
  EXPECT_EQ(store.decomposition(), (std::vector<AttributeList>{{"A", "B"}, {"B", "C"}}));
  EXPECT_EQ(
      store.dependences(),
      (std::vector<DependencePair>{{{"A"}, {"B"}}, {{"\xff\x80", std::string("\0x", 2)}, {"a"}}}));
}

}  // namespace
}  // namespace fdp
