// Every bundled example gives exactly its expected output file.

#include <gtest/gtest.h>

#include <filesystem>

#include "process.h"

namespace fdp::testing {
namespace {

namespace fs = std::filesystem;

TEST(Examples, EachGivesItsExpectedOutput) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(FDP_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".txt") {
      continue;
    }
    SCOPED_TRACE(entry.path().string());
    const TempDir dir;
    const std::string out = dir.path("out.txt");
    const auto run = run_process(FDP_FDPRESERVE, {entry.path().string(), out});
    EXPECT_EQ(run.status, 0);
    fs::path expected = entry.path();
    expected.replace_extension(".expected");
    ASSERT_TRUE(fs::exists(expected));
    EXPECT_EQ(read_file(out), read_file(expected));
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

}  // namespace
}  // namespace fdp::testing
