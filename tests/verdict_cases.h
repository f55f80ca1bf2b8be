/*
 * Holds a shared table of decompositions with the verdict each must get, and store_of, which turns
 * a case's component and dependence lines into a Dependence store so a test can compare the
 * computed verdict with the expected one. In these cases a space or a letter's case makes a
 * different name, and the empty name is a name too. A repeated name counts once per occurrence.
 */
#pragma once

// Named decompositions with their known verdicts: classic textbook cases and
// the ones where repeated names, spaces and the empty name decide.

#include <string>
#include <vector>

#include "core/store/dependence.h"

namespace fdp::testing {

struct VerdictCase {
  const char* name;
  std::vector<std::string> components;
  std::vector<std::string> dependences;
  // The expected verdict for all dependences together. One lost dependence makes it false, as in
  // "first loss stops nothing else".
  bool preserved;
};

// A store holding the given component and dependence lines, in order.
inline Dependence store_of(const std::vector<std::string>& components,
                           const std::vector<std::string>& dependences) {
  Dependence store;
  // Component lines go in before dependence lines, and each group keeps its given order.
  for (const auto& line : components) {
    store.set_decomposition(line);
  }
  for (const auto& line : dependences) {
    store.set_dependence(line);
  }
  return store;
}

// The table is built once on the first call and shared by reference. For "left side asks twice",
// component A,B holds a single A, so A,A->B finds no component with two A and the case expects
// false.
inline const std::vector<VerdictCase>& verdict_cases() {
  static const std::vector<VerdictCase> cases = {
      {"cycle through B", {"A,B", "B,C"}, {"A->B", "B->C", "C->A"}, true},
      {"transitive lost", {"A,C", "B,C"}, {"A->B", "B->C"}, false},
      {"path lost", {"A,B", "B,C", "C,D"}, {"A->D"}, false},
      {"path cycle", {"A,B", "B,C", "C,D"}, {"A->B", "B->C", "C->D", "D->A"}, true},
      {"word names", {"emp,dept", "dept,mgr"}, {"emp->dept", "dept->mgr", "emp->mgr"}, true},
      {"trivial without components", {}, {"A,B->A"}, true},
      {"trivial outside components", {"C,D"}, {"A,B->A", "B->B"}, true},
      {"no dependences", {"A,B"}, {}, true},
      {"no components", {}, {"A->B"}, false},
      {"left side asks twice", {"A,B"}, {"A,A->B"}, false},
      {"left side asks once", {"A,B"}, {"A->B"}, true},
      {"right side asks twice", {"A,B"}, {"A->B,B"}, false},
      {"repeat held by component", {"A,A,B"}, {"A,A->B,B"}, false},
      {"repeat held both sides", {"A,A,B,B"}, {"A,A->B,B"}, true},
      {"space counts", {"A, B"}, {"A->B"}, false},
      {"space kept", {"A, B"}, {"A-> B"}, true},
      {"empty right name", {"A,B"}, {"A->"}, false},
      {"empty left name", {"A,B"}, {"->B"}, false},
      {"empty to itself", {"A"}, {"->"}, true},
      {"empty name in component", {",B"}, {"->B"}, true},
      {"no arrow reads as empty right", {"A,"}, {"A"}, true},
      {"case counts", {"a,B"}, {"A->B"}, false},
      {"address", {"street,city", "street,zip"}, {"street,city->zip", "zip->city"}, false},
      {"first loss stops nothing else", {"A,B", "C,D"}, {"A->B", "A->D", "C->D"}, false},
      {"projection needs the closure", {"A,C", "C,D"}, {"A->B", "B->C", "C->D", "A->D"}, false},
      {"derived through hidden attribute", {"A,C", "B"}, {"A->B", "B->C", "A->C"}, false},
      {"closure inside component reaches across", {"A,C"}, {"A->B", "B->C", "A->C"}, false},
      {"hidden attribute covered", {"A,C", "A,B", "B,C"}, {"A->B", "B->C", "A->C"}, true},
  };
  return cases;
}

}  // namespace fdp::testing
