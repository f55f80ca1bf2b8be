// Every bundled example gives exactly its expected output file.

#include <gtest/gtest.h>

#include <filesystem>

#include "example_inputs.h"
#include "process.h"

namespace fdp::testing {
namespace {

namespace fs = std::filesystem;

TEST(Examples, EachGivesItsExpectedOutput) {
  const auto inputs = example_inputs();
  // At least five examples are required, so an empty or misplaced examples folder fails instead of
  // passing with nothing checked.
  EXPECT_GE(inputs.size(), 5U);
  for (const fs::path& input : inputs) {
    // Tags each failure with the example's path.
    SCOPED_TRACE(input.string());
    const auto run = run_to_file(FDP_FDPRESERVE, input);
    EXPECT_EQ(run.status, 0);
    fs::path expected = input;
    // For example, examples/a.txt gives examples/a.expected.
    expected.replace_extension(".expected");
    // A missing expected file ends the whole test here, skipping the remaining examples.
    ASSERT_TRUE(fs::exists(expected));
    EXPECT_EQ(run.out, read_file(expected));
  }
}

}  // namespace
}  // namespace fdp::testing
