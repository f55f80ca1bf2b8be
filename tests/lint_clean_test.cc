// No false alarms: the bundled examples and every shape the benchmark
// generator writes (bench/generator.h), at the sizes the benchmark measures,
// give no warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "bench/generator.h"
#include "bench/mined.h"
#include "core/input/input_reader.h"
#include "core/lint/lint.h"
#include "core/lint/warning.h"
#include "example_inputs.h"

namespace fdp {
namespace {

// The warnings of `in`, one "LINE: KIND" a line.
std::string warnings_of(std::istream& in) {
  Dependence store;
  InputLines lines;
  EXPECT_TRUE(read_input(in, store, &lines));
  EXPECT_GT(store.components().size(), 0U);
  std::string text;
  for (const Warning& warning : find_warnings(store, lines)) {
    text += std::to_string(warning.line) + ": " + std::string(kind_name(warning.kind)) + '\n';
  }
  return text;
}

std::string warnings_of(const std::function<void(std::ostream&)>& write) {
  std::stringstream text;
  write(text);
  return warnings_of(text);
}

TEST(LintClean, Examples) {
  int examples = 0;
  for (const std::filesystem::path& path : testing::example_inputs()) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(warnings_of(in), "");
    ++examples;
  }
  EXPECT_GE(examples, 5);
}

TEST(LintClean, GeneratedDesigns) {
  using bench::DesignShape;
  // The benchmark's midsize and large designs (the large one at a tenth of its size,
  // same shape), a small schema of wide windows, each with three seeds.
  DesignShape midsize;
  midsize.attributes = 60;
  midsize.components = 12;
  midsize.dependences = 2000;
  DesignShape large;
  large.dependences = 20000;
  DesignShape small;
  small.attributes = 24;
  small.components = 4;
  small.dependences = 500;
  for (DesignShape shape : {midsize, large, small}) {
    for (const std::uint64_t seed : {1, 2, 3}) {
      shape.seed = seed;
      SCOPED_TRACE(std::to_string(shape.dependences) + " dependences, seed " +
                   std::to_string(seed));
      EXPECT_EQ(warnings_of([&](std::ostream& out) { bench::write_design(out, shape); }), "");
    }
  }
}

TEST(LintClean, GeneratedPaths) {
  for (const std::size_t attributes : {2, 300, 3000}) {
    SCOPED_TRACE(attributes);
    EXPECT_EQ(warnings_of([&](std::ostream& out) { bench::write_path(out, attributes); }), "");
  }
}

// The shapes mined from real tables, as fdmeasure writes them (at smaller
// sizes), and the chain in one component.
TEST(LintClean, GeneratedMinedSets) {
  for (const auto kind : {bench::Decomposition::kSynthesized, bench::Decomposition::kSplit,
                          bench::Decomposition::kWide}) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      bench::MinedShape shape;
      shape.decomposition = kind;
      shape.attributes = kind == bench::Decomposition::kWide ? 30 : 20;
      shape.dependences = 500;
      shape.seed = seed;
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + ", seed " + std::to_string(seed));
      EXPECT_EQ(warnings_of([&](std::ostream& out) { bench::write_mined(out, shape); }), "");
    }
  }
  for (const std::size_t attributes : {2, 1000}) {
    EXPECT_EQ(warnings_of([&](std::ostream& out) { bench::write_chain(out, attributes); }), "");
  }
}

}  // namespace
}  // namespace fdp
