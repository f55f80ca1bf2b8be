// The synthetic designs of bench/generator.h: MidSize, Path and Design.

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "bench/generator.h"
#include "bench/timing.h"
#include "bench/workloads.h"
#include "core/engine/preservation.h"
#include "core/explain/explanation.h"
#include "reference/literal_check.h"

namespace fdp::bench {
namespace {

// Problem sizes for one run mode; design_rows takes kSmall when options.small is set, else kFull.
struct Sizes {
  std::size_t midsize;
  std::size_t path;
  std::size_t design;       // the large design; the half-size one is half of it
  std::size_t path_to_end;  // attributes; the smaller one has half
};

// kFull writes a 200000-dependence design and its 100000 half; kSmall uses the same shapes at
// 10000 and 5000, for a quicker run.
constexpr Sizes kFull{2000, 3000, 200000, 20000};
constexpr Sizes kSmall{200, 300, 10000, 2000};

// The fast verdict is the best of the runs; the literal one, run once.
Row midsize_row(const Options& options, const std::string& path) {
  const Dependence store = load(path);
  // best_in_turns returns one best time per lambda, so front() is this only lambda's; both
  // verdicts, fast and literal, are expected to say preserved.
  const double fast = best_in_turns(options.runs, {[&] { expect(store.check()); }}).front();
  const double literal = seconds_of([&] { expect(check_literal(store)); });
  // The name carries the dependence count read back from the file, e.g. MidSize_2000 when it holds
  // 2000; literal goes first, as the label's numerator, with 1000 as the bound handed to
  // at_least_row.
  return at_least_row("MidSize_" + std::to_string(store.dependence_count()),
                      "literal / fast, in process", literal, fast, 1000,
                      seconds_text(literal) + " vs " + seconds_text(fast));
}

Row path_row(const Options& options, const std::string& path, std::size_t n) {
  // Runs come back in the order listed: runs[0] is the floor and runs[1] is fdpreserve, which is
  // why the row below reads them that way round.
  const auto runs = run_programs(options, {floor_on(path), fdpreserve_on(path)});
  expect(fdpreserve_said_preserved(path));
  return time_row("Path_" + std::to_string(n), "fdpreserve / floor, whole process", runs[1].seconds,
                  runs[0].seconds, 5);
}

// Read, then decide every dependence on its own, as fdexplain does.
void read_and_decide_each(const std::string& path) {
  const Dependence store = load(path);
  Preservation test(store);
  std::size_t lost = 0;
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    // Every index is decided separately and lost ones are counted; the generated path preserves
    // all, so the count must stay zero.
    lost += test.decide(i).preserved ? 0 : 1;
  }
  expect(lost == 0);
}

void read_and_check(const std::string& path) { expect(load(path).check()); }

// Read, then explain as fdexplain does, with the join test or without it.
void read_and_explain(const std::string& path, bool join) {
  ExplainOptions options;
  // join chooses whether explain() runs its join test; in_process_rows times both settings on the
  // same file.
  options.join = join;
  expect(explain(load(path), options).preserved());
}

std::vector<Row> in_process_rows(const Options& options, const std::string& name,
                                 const std::string& half, const std::string& full) {
  // Six workloads timed in turns, indexed in this order: 0 check half, 1 check full, 2 decide each
  // on full, 3 read full only, 4 explain without join, 5 explain with join.
  const auto best = best_in_turns(
      options.runs,
      {[&] { read_and_check(half); }, [&] { read_and_check(full); },
       [&] { read_and_decide_each(full); }, [&] { expect(load(full).dependence_count() > 0); },
       [&] { read_and_explain(full, false); }, [&] { read_and_explain(full, true); }});
  // Each row sets its first time against its second: full over half check with bound 2.2 for twice
  // the size, decide-each over the bare read (best[3]) with bound 10, and join over no join with
  // bound 1.3.
  return {time_row(name, "read + check, in process, 2x size", best[1], best[0], 2.2),
          time_row(name, "read + decide each / read, in process", best[2], best[3], 10),
          time_row(name, "explain with join / without, in process", best[5], best[4], 1.3)};
}

std::vector<Row> process_rows(const Options& options, const std::string& half,
                              const std::string& full, std::size_t n) {
  // n / 1000 truncates: n = 200000 gives Design_200k and n = 10000 gives Design_10k.
  const std::string name = "Design_" + std::to_string(n / 1000) + "k";
  // Indices 0 to 3 are floor and fdpreserve on the half file, then on the full one; when explain
  // is set, the fdexplain runs follow at 4 to 8 in push order.
  std::vector<std::vector<std::string>> programs{floor_on(half), fdpreserve_on(half),
                                                 floor_on(full), fdpreserve_on(full)};
  if (options.explain) {
    programs.push_back(fdexplain_on(full));
    programs.push_back(fdexplain_repair_on(full));
    // The plain fdexplain run with warnings turned off; as runs[6] it is the baseline of the
    // warnings row.
    programs.push_back({FDP_FDEXPLAIN, "--no-warnings", full});
    programs.push_back(fdexplain_json_on(full));
    programs.push_back(fdexplain_normal_forms_on(full));
  }
  const auto runs = run_programs(options, programs);
  expect(fdpreserve_said_preserved(half) && fdpreserve_said_preserved(full));
  // Only the full-size runs feed the floor ratios; runs[1], the half-size fdpreserve, enters only
  // the size-scaling row.
  const ProcessRun& floor = runs[2];
  const ProcessRun& tool = runs[3];
  std::vector<Row> rows{
      time_row(name, "fdpreserve / floor, whole process", tool.seconds, floor.seconds, 1.5),
      time_row(
          name,
          "fdpreserve time, " + std::to_string(n / 1000) + "k / " + std::to_string(n / 2000) + "k",
          tool.seconds, runs[1].seconds, 2.2),
      at_most_row(name, "fdpreserve / floor, peak memory", static_cast<double>(tool.peak_kib),
                  static_cast<double>(floor.peak_kib), 4,
                  mib_text(tool.peak_kib) + " vs " + mib_text(floor.peak_kib))};
  // runs[4] to runs[8] exist only when this same flag pushed their programs above, so they are
  // read only inside this branch.
  if (options.explain) {
    rows.push_back(
        time_row(name, "fdexplain / floor, whole process", runs[4].seconds, floor.seconds, 10));
    rows.push_back(time_row(name, "fdexplain --repair / floor, whole process", runs[5].seconds,
                            floor.seconds, 3));
    rows.push_back(time_row(name, "fdexplain / --no-warnings, whole process", runs[4].seconds,
                            runs[6].seconds, 1.1));
    rows.push_back(time_row(name, "fdexplain --json / floor, whole process", runs[7].seconds,
                            floor.seconds, 4));
    rows.push_back(time_row(name, "fdexplain --normal-forms / floor, whole process",
                            runs[8].seconds, floor.seconds, 20));
    expect(normal_forms_all_settled(full));
  }
  return rows;
}

// How much of the design the verdict had to grow z for: the groups of the
// cover whose trace crosses components.
std::string design_facts(const std::string& path, const DesignCounts& counts) {
  const Dependence store = load(path);
  Preservation test(store);
  const Cover& cover = test.cover();
  // Counts the kept cover groups whose decide trace grows z through a component other than the one
  // its first step used.
  std::size_t crossing = 0;
  std::vector<Growth> trace;
  // One decide per kept group, on its first member, stands for the whole group.
  for (const std::uint32_t g : cover.kept()) {
    trace.clear();
    test.decide(cover.members(g).front(), &trace);
    // An empty trace makes any_of false without reading trace[0], so such a group counts as not
    // crossing.
    crossing +=
        std::any_of(trace.begin(), trace.end(),
                    [&](const Growth& step) { return step.component != trace[0].component; })
            ? 1
            : 0;
  }
  // Base, within and crossing counts come from the generator's own tally; group and kept counts
  // come from the loaded store's cover.
  return "Design_" + std::to_string(store.dependence_count() / 1000) +
         "k: " + std::to_string(counts.base) + " base rules, " + std::to_string(counts.within) +
         " within one component, " + std::to_string(counts.crossing) + " crossing; " +
         std::to_string(cover.group_count()) + " left sides, of which the cover keeps " +
         std::to_string(cover.kept().size()) + "; " + std::to_string(crossing) +
         " of those grow z through several components";
}

// Paths where each dependence is implied only through the rest of the path
// (bench/generator.h), with one-name and two-name left sides, at n and n / 2
// attributes.
std::vector<Row> path_to_end_rows(const Options& options, std::size_t n) {
  std::vector<Row> rows;
  // Single-name links first, then the pair variant; each pass adds two rows, so four in all.
  for (const bool pairs : {false, true}) {
    const std::string kind = pairs ? "pair_path_to_end" : "path_to_end";
    // One lambda chooses the writer, so the half and full files of a kind share a shape and differ
    // only in size.
    const auto write = [pairs](std::ostream& out, std::size_t size) {
      pairs ? write_pair_path_to_end(out, size) : write_path_to_end(out, size);
    };
    const std::string half =
        write_input(options, kind + "_half", [&](std::ostream& out) { write(out, n / 2); });
    const std::string full = write_input(options, kind, [&](std::ostream& out) { write(out, n); });
    // runs[0] is the floor on full, runs[1] fdpreserve on half, and runs[2] fdpreserve on full.
    const auto runs =
        run_programs(options, {floor_on(full), fdpreserve_on(half), fdpreserve_on(full)});
    expect(fdpreserve_said_preserved(half) && fdpreserve_said_preserved(full));
    const std::string name = (pairs ? "PairPathToEnd_" : "PathToEnd_") + std::to_string(n);
    rows.push_back(
        time_row(name, "fdpreserve / floor, whole process", runs[2].seconds, runs[0].seconds, 3));
    // With n = 20000 the label reads 20k / 10k; with the small 2000 it reads 2k / 1k.
    rows.push_back(time_row(
        name,
        "fdpreserve time, " + std::to_string(n / 1000) + "k / " + std::to_string(n / 2000) + "k",
        runs[2].seconds, runs[1].seconds, 2.3));
  }
  return rows;
}

}  // namespace

std::vector<Row> design_rows(const Options& options, std::vector<std::string>& notes) {
  const Sizes sizes = options.small ? kSmall : kFull;
  DesignShape shape;
  shape.attributes = 60;
  shape.components = 12;
  shape.dependences = sizes.midsize;
  const std::string midsize =
      write_input(options, "midsize", [&](std::ostream& out) { write_design(out, shape); });
  const std::string path =
      write_input(options, "path", [&](std::ostream& out) { write_path(out, sizes.path); });
  // Resetting to the defaults keeps the midsize 60-attribute, 12-component settings out of the
  // large design; half and full differ only in dependences.
  shape = DesignShape{};
  shape.dependences = sizes.design / 2;
  const std::string half =
      write_input(options, "design_half", [&](std::ostream& out) { write_design(out, shape); });
  shape.dependences = sizes.design;
  // The lambda stores the generator's tally for the full design, which design_facts then reports
  // next to what the store shows.
  DesignCounts counts;
  const std::string full =
      write_input(options, "design", [&](std::ostream& out) { counts = write_design(out, shape); });
  notes.push_back(design_facts(full, counts));

  std::vector<Row> rows{midsize_row(options, midsize), path_row(options, path, sizes.path)};
  // A braced list is evaluated left to right before the loop, so the process runs come first, then
  // in-process, then path-to-end; rows are appended in that order.
  for (auto& part :
       {process_rows(options, half, full, sizes.design),
        in_process_rows(options, "Design_" + std::to_string(sizes.design / 1000) + "k", half, full),
        path_to_end_rows(options, sizes.path_to_end)}) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return rows;
}

}  // namespace fdp::bench
