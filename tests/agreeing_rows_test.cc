// AgreeingRows finds the same groups, in the same order, whether the symbol
// classes keep their distinguished rows (a small tableau) or not (a large
// one): the order of the groups is the order of the chase's steps.

#include "core/join/agreeing_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/join/symbol_classes.h"

namespace fdp {
namespace {

using Groups = std::vector<std::vector<std::uint32_t>>;

Groups groups_of(SymbolClasses& classes, std::span<const NameId> columns) {
  AgreeingRows rows;
  rows.find(classes, columns);
  Groups groups;
  for (std::size_t g = 0; g < rows.size(); ++g) {
    const std::span<const std::uint32_t> group = rows.group(g);
    groups.emplace_back(group.begin(), group.end());
  }
  return groups;
}

// One tableau of kRows rows over kColumns columns, built twice: once small
// enough to keep its distinguished rows, once with spare columns that no
// cell uses, too large to. The same steps make the same cells and classes.
constexpr std::uint32_t kRows = 70;
constexpr NameId kColumns = 6;

struct Twins {
  SymbolClasses kept{kRows, kColumns};
  SymbolClasses plain{kRows, (std::size_t{1} << 20) / kRows + 1};

  void add_distinguished(std::uint32_t row, NameId column) {
    kept.add_distinguished(row, column);
    plain.add_distinguished(row, column);
  }
  void unite(std::uint32_t a, std::uint32_t b, NameId column) {
    kept.unite(kept.cell(a, column), kept.cell(b, column));
    plain.unite(plain.cell(a, column), plain.cell(b, column));
  }
};

TEST(AgreeingRows, KeptDistinguishedRowsGiveTheSameGroupsInOrder) {
  const std::vector<std::vector<NameId>> column_sets = {
      {0, 1}, {1, 2}, {0, 2, 4}, {3, 5}, {0, 1, 2, 3}, {2, 3, 4, 5}, {0, 5}};
  std::size_t nonempty = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto below = [&](std::uint32_t n) {
      return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random);
    };
    Twins twins;
    ASSERT_TRUE(twins.kept.keeps_distinguished_rows());
    ASSERT_FALSE(twins.plain.keeps_distinguished_rows());
    // On even seeds the last column has no distinguished class: only the
    // cells made there by unions can agree on it.
    const NameId seeded = seed % 2 == 0 ? kColumns - 1 : kColumns;
    for (std::uint32_t row = 0; row < kRows; ++row) {
      for (NameId column = 0; column < seeded; ++column) {
        if (below(3) == 0) {
          twins.add_distinguished(row, column);
        }
      }
    }
    // Unions between rows first few apart, so that classes other than the
    // distinguished one grow too, and are checked as they grow.
    for (int step = 0; step < 400; ++step) {
      const std::uint32_t a = below(kRows);
      twins.unite(a, (a + 1 + below(4)) % kRows, below(kColumns));
      if (step % 40 != 39) {
        continue;
      }
      for (const std::vector<NameId>& columns : column_sets) {
        const Groups kept = groups_of(twins.kept, columns);
        EXPECT_EQ(kept, groups_of(twins.plain, columns));
        nonempty += kept.size() > 1 ? 1 : 0;
      }
    }
  }
  // Several groups at once, so their order was checked too.
  EXPECT_GT(nonempty, 100U);
}

}  // namespace
}  // namespace fdp
