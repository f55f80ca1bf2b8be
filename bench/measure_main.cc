// fdmeasure [--small] [--runs N] [--work DIR] [--explain]: the speed and
// memory targets of the preservation test, measured in one run and printed as
// a table of ratios. It writes the inputs (bench/generator.h) into DIR, runs
// the real fdpreserve and the floor program (bench/floor.h) as processes on
// the same files, the best of N runs each, taken in turns, and times the
// engine in process against the literal list algebra. --small uses small
// sizes for a quick smoke run; --explain also runs fdexplain. It asserts
// nothing: the exit status is 0 unless a program failed.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "bench/generator.h"
#include "bench/process_run.h"
#include "core/dependence.h"
#include "core/input_reader.h"
#include "core/preservation.h"

namespace fdp::bench {
namespace {

struct Options {
  Launcher* launcher = nullptr;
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

struct Row {
  std::string workload;
  std::string measure;
  double value = 0;
  std::string target;
  bool met = false;
  std::string detail;
};

bool failed = false;

std::string seconds_text(double seconds) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(seconds < 0.1 ? 2 : 1) << seconds * 1000 << " ms";
  return text.str();
}

std::string write_input(const Options& options, const std::string& name,
                        const std::function<void(std::ostream&)>& write) {
  const std::string path = options.work + "/" + name + ".txt";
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

double best_of(int runs, const std::function<void()>& work) {
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// The best wall time and the largest peak memory of each program, run in turns.
struct Versus {
  ProcessRun tool;
  ProcessRun floor;
};

ProcessRun better(const ProcessRun& best, const ProcessRun& run) {
  failed = failed || run.status != 0;
  return {std::min(best.seconds, run.seconds), std::max(best.peak_kib, run.peak_kib), run.status};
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

Versus versus(const Options& options, const std::vector<std::string>& tool,
              const std::string& input) {
  Versus best{{1e300, 0, 0}, {1e300, 0, 0}};
  for (int r = 0; r < options.runs; ++r) {
    best.floor = better(best.floor, options.launcher->run({FDP_FLOOR, input}));
    best.tool = better(best.tool, options.launcher->run(tool));
  }
  return best;
}

Versus fdpreserve_versus(const Options& options, const std::string& input) {
  const std::string output = options.work + "/fdpreserve.out";
  const Versus best = versus(options, {FDP_FDPRESERVE, input, output}, input);
  failed = failed || !says_preserved(output);
  return best;
}

Row ratio_row(const std::string& workload, const std::string& measure, double top, double bottom,
              double most, const std::string& detail) {
  const double value = top / bottom;
  std::ostringstream target;
  target << "<= " << most;
  return {workload, measure, value, target.str(), value <= most, detail};
}

Row midsize_row(const Options& options, const std::string& path) {
  const Dependence store = load(path);
  const double fast = best_of(options.runs, [&] { failed = failed || !store.check(); });
  const double literal = best_of(1, [&] { failed = failed || !store.check_literal(); });
  const double value = literal / fast;
  return {"MidSize_" + std::to_string(store.dependence_count()),
          "literal / fast, in process",
          value,
          ">= 1000",
          value >= 1000,
          seconds_text(literal) + " vs " + seconds_text(fast)};
}

std::vector<Row> path_rows(const Options& options, const std::string& path, std::size_t n) {
  const Versus run = fdpreserve_versus(options, path);
  return {ratio_row("Path_" + std::to_string(n), "fdpreserve / floor, whole process",
                    run.tool.seconds, run.floor.seconds, 5,
                    seconds_text(run.tool.seconds) + " vs " + seconds_text(run.floor.seconds))};
}

// Every dependence decided on its own, as fdexplain does, after reading.
double decide_all_seconds(const Options& options, const std::string& path) {
  return best_of(options.runs, [&] {
    const Dependence store = load(path);
    Preservation test(store);
    std::size_t lost = 0;
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      lost += test.decide(i).preserved ? 0 : 1;
    }
    failed = failed || lost != 0;
  });
}

double floor_seconds(const Options& options, const std::string& path) {
  return best_of(options.runs, [&] {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    failed = failed || read_floor(in).dependences == 0;
  });
}

std::vector<Row> design_rows(const Options& options, const std::string& half,
                             const std::string& full, std::size_t n) {
  const std::string name = "Design_" + std::to_string(n / 1000) + "k";
  const Versus small = fdpreserve_versus(options, half);
  const Versus large = fdpreserve_versus(options, full);
  std::vector<Row> rows{
      ratio_row(name, "fdpreserve / floor, whole process", large.tool.seconds, large.floor.seconds,
                5, seconds_text(large.tool.seconds) + " vs " + seconds_text(large.floor.seconds)),
      ratio_row(
          name,
          "fdpreserve time, " + std::to_string(n / 1000) + "k / " + std::to_string(n / 2000) + "k",
          large.tool.seconds, small.tool.seconds, 2.2,
          seconds_text(large.tool.seconds) + " vs " + seconds_text(small.tool.seconds)),
      ratio_row(name, "fdpreserve / floor, peak memory", static_cast<double>(large.tool.peak_kib),
                static_cast<double>(large.floor.peak_kib), 4,
                std::to_string(large.tool.peak_kib / 1024) + " MiB vs " +
                    std::to_string(large.floor.peak_kib / 1024) + " MiB")};
  const double decide = decide_all_seconds(options, full);
  const double floor = floor_seconds(options, full);
  rows.push_back(ratio_row(name, "read + decide each / floor, in process", decide, floor, 10,
                           seconds_text(decide) + " vs " + seconds_text(floor)));
  if (options.explain) {
    const Versus run = versus(options, {FDP_FDEXPLAIN, full}, full);
    rows.push_back(
        ratio_row(name, "fdexplain / floor, whole process", run.tool.seconds, run.floor.seconds, 10,
                  seconds_text(run.tool.seconds) + " vs " + seconds_text(run.floor.seconds)));
  }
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

void print(const std::vector<Row>& rows) {
  std::cout << std::left << std::setw(14) << "workload" << std::setw(40) << "measure"
            << std::setw(10) << "ratio" << std::setw(10) << "target" << std::setw(6) << "met"
            << "times or sizes\n";
  for (const Row& row : rows) {
    std::ostringstream value;
    value << std::fixed << std::setprecision(row.value >= 100 ? 0 : 2) << row.value;
    std::cout << std::setw(14) << row.workload << std::setw(40) << row.measure << std::setw(10)
              << value.str() << std::setw(10) << row.target << std::setw(6)
              << (row.met ? "yes" : "NO") << row.detail << '\n';
  }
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
      options.runs = std::max(1, std::atoi(argv[++a]));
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
  print(rows);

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
