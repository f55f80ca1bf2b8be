#include <gtest/gtest.h>

#include "core/dependence.h"
#include "verdict_cases.h"

namespace fdp {
namespace {

Dependence store_of(const testing::VerdictCase& c) {
  Dependence store;
  for (const auto& line : c.components) {
    store.set_decomposition(line);
  }
  for (const auto& line : c.dependences) {
    store.set_dependence(line);
  }
  return store;
}

TEST(Check, KnownVerdicts) {
  for (const auto& c : testing::verdict_cases()) {
    SCOPED_TRACE(c.name);
    const Dependence store = store_of(c);
    EXPECT_EQ(store.check_literal(), c.preserved);
    EXPECT_EQ(store.check(), c.preserved);
  }
}

}  // namespace
}  // namespace fdp
