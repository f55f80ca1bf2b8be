/*
 * Checks that both the literal reference and Dependence::check give the expected verdict for every
 * known case.
 */
#include <gtest/gtest.h>

#include "core/store/dependence.h"
#include "reference/literal_check.h"
#include "verdict_cases.h"

namespace fdp {
namespace {

TEST(Check, KnownVerdicts) {
  for (const auto& c : testing::verdict_cases()) {
    SCOPED_TRACE(c.name);
    const Dependence store = testing::store_of(c.components, c.dependences);
    EXPECT_EQ(check_literal(store), c.preserved);
    EXPECT_EQ(store.check(), c.preserved);
  }
}

}  // namespace
}  // namespace fdp
