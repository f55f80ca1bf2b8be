// OutcomeList: every outcome read back as it was pushed, across the words of
// its bits, with a preserved one's lists left empty.

#include "core/explain/outcome_list.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace fdp {
namespace {

TEST(OutcomeList, ReadsBackEachOutcomeAcrossWords) {
  const std::set<NameId> lost = {0, 1, 63, 64, 65, 127, 128, 199};
  constexpr std::size_t kCount = 200;
  OutcomeList list;
  list.reserve(kCount);
  for (NameId i = 0; i < kCount; ++i) {
    // The lists tell the outcomes apart; a preserved one's are dropped.
    Outcome outcome{!lost.contains(i), {i, i}, {}};
    if (!outcome.preserved) {
      outcome.missing = {i};
    }
    list.push_back(outcome);
  }
  ASSERT_EQ(list.size(), kCount);
  for (NameId i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const Outcome& outcome = list[i];
    EXPECT_EQ(list.preserved(i), !lost.contains(i));
    EXPECT_EQ(outcome.preserved, !lost.contains(i));
    if (lost.contains(i)) {
      EXPECT_EQ(outcome.missing, std::vector<NameId>{i});
      EXPECT_EQ(outcome.reached, (std::vector<NameId>{i, i}));
    } else {
      EXPECT_TRUE(outcome.missing.empty() && outcome.reached.empty());
    }
  }
}

}  // namespace
}  // namespace fdp
