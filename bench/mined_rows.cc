// Dependency sets as profiling tools mine them (bench/mined.h): Synthesized,
// Wide, Split and Chain, each program against the floor, whole process.

#include <array>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "bench/mined.h"
#include "bench/workloads.h"

namespace fdp::bench {
namespace {

struct Sizes {
  std::size_t synthesized;  // dependences over 20 attributes; Split too
  std::size_t wide;         // dependences over 30 attributes
  std::size_t chain;        // dependences of the larger chain
};

constexpr Sizes kFull{5000, 38000, 200000};
constexpr Sizes kSmall{500, 2000, 20000};

// The mined shapes over tables wider than a word (wide_mined_shape): the
// dependences of Synthesized and Split, and of Wide.
struct WideSizes {
  std::size_t attributes;
  std::size_t dependences;
  std::size_t wide;
};

constexpr std::array<WideSizes, 2> kFullWide{{{100, 5000, 20000}, {300, 10000, 30000}}};
constexpr std::array<WideSizes, 2> kSmallWide{{{100, 500, 2000}, {300, 1000, 3000}}};

std::string mined_input(const Options& options, const std::string& name, MinedShape shape,
                        std::vector<std::string>& notes) {
  MinedCounts counts;
  std::string path =
      write_input(options, name, [&](std::ostream& out) { counts = write_mined(out, shape); });
  notes.push_back(name + ": " + std::to_string(counts.dependences) + " dependences over " +
                  std::to_string(shape.attributes) + " attributes, " +
                  std::to_string(counts.components) + " components" +
                  (counts.cover != 0
                       ? ", synthesized from a cover of " + std::to_string(counts.cover)
                       : std::string()));
  return path;
}

// Both programs against the floor on `path`; fdexplain exits 1 when some
// dependence is lost. With `settled`, no component's normal form may be
// left undecided.
std::vector<Row> both_rows(const Options& options, const std::string& name, const std::string& path,
                           double preserve_most, double explain_most, bool settled = true) {
  const auto runs = run_programs(
      options,
      {floor_on(path), fdpreserve_on(path), fdexplain_on(path), fdexplain_normal_forms_on(path)},
      1);
  expect(!settled || normal_forms_all_settled(path));
  return {time_row(name, "fdpreserve / floor, whole process", runs[1].seconds, runs[0].seconds,
                   preserve_most),
          time_row(name, "fdexplain / floor, whole process", runs[2].seconds, runs[0].seconds,
                   explain_most),
          time_row(name, "fdexplain --normal-forms / floor, whole process", runs[3].seconds,
                   runs[0].seconds, 10)};
}

// The repair of the Split shape, whose dependences are mostly lost.
Row repair_row(const Options& options, const std::string& name, const std::string& path,
               double most) {
  const auto runs = run_programs(options, {floor_on(path), fdexplain_repair_on(path)}, 1);
  return time_row(name, "fdexplain --repair / floor, whole process", runs[1].seconds,
                  runs[0].seconds, most);
}

// The traced run, whose steps are the literal loop's.
Row trace_row(const Options& options, const std::string& name, const std::string& path) {
  const auto runs = run_programs(options, {floor_on(path), fdexplain_trace_on(path)});
  return time_row(name, "fdexplain --trace / floor, whole process", runs[1].seconds,
                  runs[0].seconds, 10);
}

// The three mined shapes over one width of table, each program against the
// floor; the traced run of Synthesized and the repair of Split too.
std::vector<Row> wide_rows(const Options& options, const WideSizes& sizes,
                           std::vector<std::string>& notes) {
  std::string over = "_";
  over += std::to_string(sizes.attributes);
  MinedShape shape = wide_mined_shape(MinedShape{}, sizes.attributes);
  shape.dependences = sizes.dependences;
  const std::string synthesized = mined_input(options, "synthesized" + over, shape, notes);
  shape.decomposition = Decomposition::kSplit;
  const std::string split = mined_input(options, "split" + over, shape, notes);
  shape.decomposition = Decomposition::kWide;
  shape.dependences = sizes.wide;
  const std::string wide = mined_input(options, "wide" + over, shape, notes);
  std::vector<Row> rows;
  // The small sizes of a smoke run (--small) give the key search a budget a
  // tenth as large, which leaves Wide and Split over 100 and 300 attributes
  // partly undecided: what is promised holds for the benchmark's sizes.
  const bool wide_settled = !options.small;
  for (auto& part : {both_rows(options, "Synthesized" + over, synthesized, 2, 3),
                     both_rows(options, "Wide" + over, wide, 2, 3, wide_settled),
                     both_rows(options, "Split" + over, split, 2, 3, wide_settled)}) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  if (sizes.attributes <= 100) {
    rows.push_back(trace_row(options, "Synthesized" + over, synthesized));
  }
  rows.push_back(repair_row(options, "Split" + over, split, 50));
  expect(fdpreserve_said_preserved(synthesized) && fdpreserve_said_preserved(wide));
  return rows;
}

// With --trace the chase runs in full, for the steps, on all 740 rows: not a
// target, a measured limit for the README.
std::string traced_join_note(const Options& options, const std::string& path) {
  const auto runs =
      run_programs(options, {floor_on(path), fdexplain_on(path), fdexplain_trace_on(path)});
  std::ostringstream note;
  note << std::fixed << std::setprecision(2)
       << "Synthesized (limit, the chase in full): fdexplain --trace / floor "
       << runs[2].seconds / runs[0].seconds << ", without --trace "
       << runs[1].seconds / runs[0].seconds << " (" << seconds_text(runs[2].seconds) << ")";
  return note.str();
}

std::vector<Row> chain_rows(const Options& options, std::size_t dependences) {
  const std::string half = write_input(
      options, "chain_half", [&](std::ostream& out) { write_chain(out, dependences / 4 + 1); });
  const std::string full = write_input(
      options, "chain", [&](std::ostream& out) { write_chain(out, dependences / 2 + 1); });
  const auto runs = run_programs(options, {floor_on(full), fdpreserve_on(half), fdpreserve_on(full),
                                           fdexplain_on(full), fdexplain_normal_forms_on(full)});
  expect(fdpreserve_said_preserved(half) && fdpreserve_said_preserved(full) &&
         normal_forms_all_settled(full));
  const std::string name = "Chain_" + std::to_string(dependences / 1000) + "k";
  return {time_row(name, "fdpreserve / floor, whole process", runs[2].seconds, runs[0].seconds, 2),
          time_row(name, "fdexplain / floor, whole process", runs[3].seconds, runs[0].seconds, 2),
          time_row(name, "fdexplain --normal-forms / floor, whole process", runs[4].seconds,
                   runs[0].seconds, 20),
          time_row(name,
                   "fdpreserve time, " + std::to_string(dependences / 1000) + "k / " +
                       std::to_string(dependences / 2000) + "k",
                   runs[2].seconds, runs[1].seconds, 2.2)};
}

}  // namespace

std::vector<Row> mined_rows(const Options& options, std::vector<std::string>& notes) {
  const Sizes sizes = options.small ? kSmall : kFull;
  MinedShape shape;
  shape.dependences = sizes.synthesized;
  const std::string synthesized = mined_input(options, "synthesized", shape, notes);
  shape.decomposition = Decomposition::kSplit;
  const std::string split = mined_input(options, "split", shape, notes);
  shape.decomposition = Decomposition::kWide;
  shape.attributes = 30;
  shape.dependences = sizes.wide;
  const std::string wide = mined_input(options, "wide", shape, notes);

  std::vector<Row> rows;
  for (auto& part :
       {both_rows(options, "Synthesized", synthesized, 3, 3),
        both_rows(options, "Wide", wide, 2, 3), both_rows(options, "Split", split, 2, 5),
        std::vector<Row>{repair_row(options, "Split", split, 200),
                         trace_row(options, "Synthesized", synthesized)},
        chain_rows(options, sizes.chain)}) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  for (const WideSizes& wide_sizes : options.small ? kSmallWide : kFullWide) {
    const std::vector<Row> part = wide_rows(options, wide_sizes, notes);
    rows.insert(rows.end(), part.begin(), part.end());
  }
  notes.push_back(traced_join_note(options, synthesized));
  expect(fdpreserve_said_preserved(synthesized) && fdpreserve_said_preserved(wide) &&
         !fdpreserve_said_preserved(split));
  return rows;
}

}  // namespace fdp::bench
