// NameTable: dense ids in order of first sight, exact bytes, and views that
// stay valid while the table grows past its first slots and blocks.

#include "core/store/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fdp {
namespace {

// Names that differ only where hashing and comparing by C strings would fail
// them: the empty name, NUL and 0xFF bytes, a prefix of another, and names
// longer than a quarter block of name bytes.
std::vector<std::string> awkward_names() {
  return {"",
          std::string("\0", 1),
          std::string("A\0B", 3),
          std::string("A\0C", 3),
          "\xff",
          "A",
          "AB",
          " A",
          "a",
          std::string(20000, 'x'),
          std::string(20000, 'x') + "y",
          std::string(70000, '\0')};
}

TEST(NameTable, NumbersEachDistinctNameOnceAndKeepsItsBytes) {
  NameTable table;
  const std::vector<std::string> awkward = awkward_names();
  // Enough names to grow the slots and fill several blocks; each awkward
  // name again after every thousand, which must find its first id.
  std::vector<std::string> expected;
  for (const std::string& name : awkward) {
    EXPECT_EQ(table.intern(name), expected.size());
    expected.push_back(name);
  }
  for (int i = 0; i < 20000; ++i) {
    std::string name = "n";
    name += std::to_string(i);
    ASSERT_EQ(table.intern(name), expected.size());
    expected.push_back(name);
    if (i % 1000 == 0) {
      const auto again = static_cast<std::size_t>(i / 1000) % awkward.size();
      ASSERT_EQ(table.intern(awkward[again]), again);
    }
  }
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t id = 0; id < expected.size(); ++id) {
    ASSERT_EQ(table.name(static_cast<NameId>(id)), expected[id]) << "id " << id;
    ASSERT_EQ(table.find(expected[id]), id);
  }
  EXPECT_EQ(table.find("n20000"), std::nullopt);
  EXPECT_EQ(table.find(std::string("A\0", 2)), std::nullopt);

  // Moving the table keeps every view valid.
  const NameTable moved = std::move(table);
  EXPECT_EQ(moved.name(9), awkward[9]);
  EXPECT_EQ(moved.find("n19999"), expected.size() - 1);
}

TEST(NameTable, EmptyTableFindsNothing) {
  const NameTable table;
  EXPECT_EQ(table.size(), 0U);
  EXPECT_EQ(table.find(""), std::nullopt);
}

}  // namespace
}  // namespace fdp
