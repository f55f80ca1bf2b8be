// No false alarms: the bundled examples and every shape the benchmark
// generator writes (bench/generator.h), at the sizes the benchmark measures,
// give no warning, but for the repeats that random designs draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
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

// The lines after the first blank line of `text` that repeat an earlier
// one. The design generator writes each side's names in order, so a line
// that holds the same dependency as another is the same text.
std::size_t repeated_lines(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && !line.empty()) {
  }
  std::set<std::string> seen;
  std::size_t repeats = 0;
  while (std::getline(in, line)) {
    repeats += seen.insert(line).second ? 0 : 1;
  }
  return repeats;
}

// A random design draws the same dependency more than once (the large shape
// has some 79,000 distinct ones for its 200,000 lines), which is the one
// warning it gets: the first ten repeats told one by one, the eleventh
// counting the rest.
void expect_only_repeats_told(const std::string& text) {
  std::istringstream in(text);
  Dependence store;
  InputLines lines;
  ASSERT_TRUE(read_input(in, store, &lines));
  const std::size_t repeats = repeated_lines(text);
  std::size_t told = 0;
  std::string last;
  for (const Warning& warning : find_warnings(store, lines)) {
    ASSERT_EQ(kind_name(warning.kind), "repeated-dependency") << warning.line;
    ++told;
    last = warning.message;
  }
  EXPECT_EQ(told, std::min<std::size_t>(repeats, 11));
  if (repeats > 11) {
    EXPECT_NE(last.find("; " + std::to_string(repeats - 11) + " later lines repeat"),
              std::string::npos)
        << last;
  }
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
      std::stringstream text;
      bench::write_design(text, shape);
      expect_only_repeats_told(text.str());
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
