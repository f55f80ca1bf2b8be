// fdmeasure [--small] [--runs N] [--work DIR] [--explain]: the speed and
// memory targets of the preservation test, measured in one run and printed as
// a table of ratios. It writes the inputs (bench/generator.h) into DIR, runs
// the real fdpreserve and the floor program (bench/floor.h) as processes on
// the same files, the best of N runs each, taken in turns, and times the
// engine in process against the literal list algebra. --small uses small
// sizes for a quick smoke run; --explain also runs fdexplain, with its
// warnings and without. It asserts nothing: the exit status is 0 unless a
// program failed.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "bench/generator.h"
#include "bench/process_run.h"
#include "bench/ratio_table.h"
#include "bench/timing.h"
#include "core/engine/preservation.h"
#include "core/input/input_reader.h"
#include "core/store/dependence.h"

namespace fdp::bench {
namespace {

struct Options {
  const Launcher* launcher = nullptr;
  bool small = false;
  bool explain = false;
  int runs = 5;
  std::string work = FDP_BENCH_WORK;
};

struct Sizes {
  std::size_t midsize;
  std::size_t path;
  std::size_t design;  // the large design; the half-size one is half of it
};

constexpr Sizes kFull{2000, 3000, 200000};
constexpr Sizes kSmall{200, 300, 10000};

bool failed = false;

std::string write_input(const Options& options, const std::string& name,
                        const std::function<void(std::ostream&)>& write) {
  std::string path = options.work + "/" + name + ".txt";
  std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
  write(out);
  return path;
}

Dependence load(const std::string& path) {
  std::ifstream in(path, std::ios::in | std::ios::binary);
  Dependence store;
  read_input(in, store);
  return store;
}

// Whether the output file of fdpreserve ends in the verdict "preserved".
bool says_preserved(const std::string& output) {
  std::ifstream in(output, std::ios::in | std::ios::binary);
  std::string line;
  std::string last;
  while (std::getline(in, line)) {
    last = line;
  }
  return last == "Fuggosegorzo";
}

std::vector<std::string> floor_on(const std::string& input) { return {FDP_FLOOR, input}; }

std::vector<std::string> fdpreserve_on(const std::string& input) {
  return {FDP_FDPRESERVE, input, input + ".out"};
}

bool fdpreserve_said_preserved(const std::string& input) {
  return says_preserved(fdpreserve_on(input).back());
}

// The fast verdict is the best of the runs; the literal one, run once.
Row midsize_row(const Options& options, const std::string& path) {
  const Dependence store = load(path);
  const double fast =
      best_in_turns(options.runs, {[&] { failed = failed || !store.check(); }}).front();
  const double literal = seconds_of([&] { failed = failed || !store.check_literal(); });
  return at_least_row("MidSize_" + std::to_string(store.dependence_count()),
                      "literal / fast, in process", literal, fast, 1000,
                      seconds_text(literal) + " vs " + seconds_text(fast));
}

std::vector<ProcessRun> run_programs(const Options& options,
                                     const std::vector<std::vector<std::string>>& programs) {
  auto runs = best_in_turns(*options.launcher, options.runs, programs);
  failed = failed || std::any_of(runs.begin(), runs.end(),
                                 [](const ProcessRun& run) { return run.status != 0; });
  return runs;
}

std::vector<Row> path_rows(const Options& options, const std::string& path, std::size_t n) {
  const auto runs = run_programs(options, {floor_on(path), fdpreserve_on(path)});
  failed = failed || !fdpreserve_said_preserved(path);
  return {at_most_row("Path_" + std::to_string(n), "fdpreserve / floor, whole process",
                      runs[1].seconds, runs[0].seconds, 5,
                      seconds_text(runs[1].seconds) + " vs " + seconds_text(runs[0].seconds))};
}

// Read, then decide every dependence on its own, as fdexplain does.
void read_and_decide_each(const std::string& path) {
  const Dependence store = load(path);
  Preservation test(store);
  std::size_t lost = 0;
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    lost += test.decide(i).preserved ? 0 : 1;
  }
  failed = failed || lost != 0;
}

void read_and_check(const std::string& path) { failed = failed || !load(path).check(); }

void read_floor_of(const std::string& path) {
  std::ifstream in(path, std::ios::in | std::ios::binary);
  failed = failed || read_floor(in).dependences == 0;
}

std::vector<Row> in_process_rows(const Options& options, const std::string& name,
                                 const std::string& half, const std::string& full) {
  const auto best = best_in_turns(
      options.runs, {[&] { read_floor_of(full); }, [&] { read_and_check(half); },
                     [&] { read_and_check(full); }, [&] { read_and_decide_each(full); }});
  return {at_most_row(name, "read + check, in process, 2x size", best[2], best[1], 2.2,
                      seconds_text(best[2]) + " vs " + seconds_text(best[1])),
          at_most_row(name, "read + decide each / floor, in process", best[3], best[0], 10,
                      seconds_text(best[3]) + " vs " + seconds_text(best[0]))};
}

std::vector<Row> design_rows(const Options& options, const std::string& half,
                             const std::string& full, std::size_t n) {
  const std::string name = "Design_" + std::to_string(n / 1000) + "k";
  std::vector<std::vector<std::string>> programs{floor_on(half), fdpreserve_on(half),
                                                 floor_on(full), fdpreserve_on(full)};
  if (options.explain) {
    programs.push_back({FDP_FDEXPLAIN, full});
    programs.push_back({FDP_FDEXPLAIN, "--no-warnings", full});
  }
  const auto runs = run_programs(options, programs);
  failed = failed || !fdpreserve_said_preserved(half) || !fdpreserve_said_preserved(full);
  const ProcessRun& floor = runs[2];
  const ProcessRun& tool = runs[3];
  std::vector<Row> rows{
      at_most_row(name, "fdpreserve / floor, whole process", tool.seconds, floor.seconds, 5,
                  seconds_text(tool.seconds) + " vs " + seconds_text(floor.seconds)),
      at_most_row(
          name,
          "fdpreserve time, " + std::to_string(n / 1000) + "k / " + std::to_string(n / 2000) + "k",
          tool.seconds, runs[1].seconds, 2.2,
          seconds_text(tool.seconds) + " vs " + seconds_text(runs[1].seconds)),
      at_most_row(name, "fdpreserve / floor, peak memory", static_cast<double>(tool.peak_kib),
                  static_cast<double>(floor.peak_kib), 4,
                  mib_text(tool.peak_kib) + " vs " + mib_text(floor.peak_kib))};
  if (options.explain) {
    rows.push_back(
        at_most_row(name, "fdexplain / floor, whole process", runs[4].seconds, floor.seconds, 10,
                    seconds_text(runs[4].seconds) + " vs " + seconds_text(floor.seconds)));
    rows.push_back(at_most_row(
        name, "fdexplain / --no-warnings, whole process", runs[4].seconds, runs[5].seconds, 1.1,
        seconds_text(runs[4].seconds) + " vs " + seconds_text(runs[5].seconds)));
  }
  const auto in_process = in_process_rows(options, name, half, full);
  rows.insert(rows.end(), in_process.begin(), in_process.end());
  return rows;
}

// How much of the design the verdict had to grow z for: the members of the
// cover whose trace crosses components.
void print_design_facts(const std::string& path, const DesignCounts& counts) {
  const Dependence store = load(path);
  Preservation test(store);
  std::size_t crossing = 0;
  std::vector<Growth> trace;
  for (const std::uint32_t i : test.cover()) {
    trace.clear();
    test.decide(i, &trace);
    crossing += std::any_of(trace.begin(), trace.end(),
                            [&](const Growth& g) { return g.component != trace[0].component; })
                    ? 1
                    : 0;
  }
  std::cout << "\nDesign_" << store.dependence_count() / 1000 << "k: " << counts.base
            << " base rules, " << counts.within << " within one component, " << counts.crossing
            << " crossing; the cover keeps " << test.cover().size() << ", of which " << crossing
            << " grow z through several components\n";
}

Options parse(int argc, char** argv) {
  Options options;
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
  const Sizes sizes = options.small ? kSmall : kFull;
  DesignShape shape;
  shape.attributes = 60;
  shape.components = 12;
  shape.dependences = sizes.midsize;
  const std::string midsize =
      write_input(options, "midsize", [&](std::ostream& out) { write_design(out, shape); });
  const std::string path =
      write_input(options, "path", [&](std::ostream& out) { write_path(out, sizes.path); });
  shape = DesignShape{};
  shape.dependences = sizes.design / 2;
  const std::string half =
      write_input(options, "design_half", [&](std::ostream& out) { write_design(out, shape); });
  shape.dependences = sizes.design;
  DesignCounts counts;
  const std::string full =
      write_input(options, "design", [&](std::ostream& out) { counts = write_design(out, shape); });

  std::vector<Row> rows{midsize_row(options, midsize)};
  const auto path_table = path_rows(options, path, sizes.path);
  rows.insert(rows.end(), path_table.begin(), path_table.end());
  const auto design_table = design_rows(options, half, full, sizes.design);
  rows.insert(rows.end(), design_table.begin(), design_table.end());
  print_rows(std::cout, rows);

  print_design_facts(full, counts);
  std::cout << "best of " << options.runs << " runs\n";
  if (failed) {
    std::cerr << "fdmeasure: a program failed or a verdict was not \"preserved\"\n";
  }
  return failed ? 1 : 0;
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
