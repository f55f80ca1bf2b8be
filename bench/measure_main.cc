// fdmeasure [--small] [--runs N] [--work DIR] [--explain]: the speed and
// memory targets, measured in one run and printed as a table of ratios. It
// writes the inputs (bench/generator.h, bench/mined.h) into DIR, runs the
// real programs and the floor program (bench/floor.h) as processes on the
// same files, the best of N runs each, taken in turns, and times the engine
// in process against the literal list algebra. --small uses small sizes for
// a quick smoke run; --explain also runs fdexplain on the synthetic design.
// It asserts nothing: the exit status is 0 unless a program failed or a
// verdict was not the one the input was made for.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench/workloads.h"

namespace fdp::bench {
namespace {

Options parse(int argc, char** argv) {
  Options options;
  options.work = FDP_BENCH_WORK;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--small") {
      options.small = true;
    } else if (arg == "--explain") {
      options.explain = true;
    } else if (arg == "--runs" && a + 1 < argc) {
      options.runs = static_cast<int>(std::max(1L, std::strtol(argv[++a], nullptr, 10)));
    } else if (arg == "--work" && a + 1 < argc) {
      options.work = argv[++a];
    }
  }
  return options;
}

int measure(const Options& options) {
  ::mkdir(options.work.c_str(), 0755);
  std::vector<std::string> notes;
  std::vector<Row> rows = design_rows(options, notes);
  const std::vector<Row> mined = mined_rows(options, notes);
  rows.insert(rows.end(), mined.begin(), mined.end());
  const std::vector<Row> join = join_rows(options);
  rows.insert(rows.end(), join.begin(), join.end());
  print_rows(std::cout, rows);
  std::cout << '\n';
  for (const std::string& note : notes) {
    std::cout << note << '\n';
  }
  std::cout << "best of " << options.runs << " runs\n";
  if (any_failed()) {
    std::cerr << "fdmeasure: a program failed or a verdict was not the one expected\n";
  }
  return any_failed() ? 1 : 0;
}

}  // namespace
}  // namespace fdp::bench

int main(int argc, char** argv) {
  // First, while this process is small: see process_run.h.
  fdp::bench::Launcher launcher;
  fdp::bench::Options options = fdp::bench::parse(argc, argv);
  options.launcher = &launcher;
  return fdp::bench::measure(options);
}
