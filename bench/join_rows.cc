// The lossless-join test at size (bench/join_shapes.h): JoinPath, LossyPath,
// JoinStar and LossyStar, fdexplain against the floor, whole process, at two
// sizes (n and 2n); with --trace, on the lossy shapes, whose steps grow with the input.

#include <cstddef>
#include <string>
#include <vector>

#include "bench/join_shapes.h"
#include "bench/workloads.h"
#include "core/explain/explanation.h"

namespace fdp::bench {
namespace {

struct Shape {
  const char* name;
  bool star;
  bool lossy;
};

constexpr Shape kShapes[] = {{"JoinPath", false, false},
                             {"LossyPath", false, true},
                             {"JoinStar", true, false},
                             {"LossyStar", true, true}};

std::string shape_input(const Options& options, const Shape& shape, std::size_t n) {
  return write_input(options, std::string(shape.name) + "_" + std::to_string(n),
                     [&](std::ostream& out) {
                       if (shape.star) {
                         write_join_star(out, n, shape.lossy);
                       } else {
                         write_join_path(out, n, shape.lossy);
                       }
                     });
}

// The verdict the shape was made for, and every dependence preserved.
void expect_made_verdict(const std::string& path, const Shape& shape) {
  const Explanation result = explain(load(path), {});
  expect(result.preserved() && result.join.lossless == !shape.lossy);
}

// How many steps the traced chase writes for the join of `path`.
std::size_t join_steps(const std::string& path) {
  ExplainOptions options;
  options.trace = true;
  return explain(load(path), options).join.steps.size();
}

std::vector<Row> shape_rows(const Options& options, const Shape& shape, std::size_t n) {
  const std::string base = shape_input(options, shape, n);
  const std::string twice = shape_input(options, shape, 2 * n);
  expect_made_verdict(base, shape);
  expect_made_verdict(twice, shape);
  std::vector<std::vector<std::string>> programs{floor_on(base), fdexplain_on(base),
                                                 fdexplain_on(twice)};
  if (shape.lossy) {
    programs.push_back(fdexplain_trace_on(base));
    programs.push_back(fdexplain_trace_on(twice));
  }
  const auto runs = run_programs(options, programs);
  const std::string name = std::string(shape.name) + "_" + std::to_string(n);
  const std::string sizes = std::to_string(2 * n) + " / " + std::to_string(n);
  const ProcessRun& floor = runs[0];
  const ProcessRun& tool = runs[1];
  std::vector<Row> rows{
      time_row(name, "fdexplain / floor, whole process", tool.seconds, floor.seconds, 3),
      at_most_row(name, "fdexplain / floor, peak memory", static_cast<double>(tool.peak_kib),
                  static_cast<double>(floor.peak_kib), 4,
                  mib_text(tool.peak_kib) + " vs " + mib_text(floor.peak_kib)),
      time_row(name, "fdexplain time, " + sizes, runs[2].seconds, tool.seconds, 2.3)};
  if (shape.lossy) {
    rows.push_back(
        time_row(name, "fdexplain --trace time, " + sizes, runs[4].seconds, runs[3].seconds, 2.3));
    // What the trace costs a step it writes: on a star twice the spokes
    // write four times the steps, so its time alone says little.
    const double steps = static_cast<double>(join_steps(base));
    const double steps_twice = static_cast<double>(join_steps(twice));
    rows.push_back(at_most_row(name, "--trace time a step, " + sizes, runs[4].seconds / steps_twice,
                               runs[3].seconds / steps, 1.3,
                               std::to_string(static_cast<std::size_t>(steps_twice)) + " vs " +
                                   std::to_string(static_cast<std::size_t>(steps)) + " steps"));
  }
  return rows;
}

}  // namespace

std::vector<Row> join_rows(const Options& options) {
  std::vector<Row> rows;
  for (const Shape& shape : kShapes) {
    const std::size_t n = (shape.star ? 5000 : 10000) / (options.small ? 10 : 1);
    const std::vector<Row> part = shape_rows(options, shape, n);
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return rows;
}

}  // namespace fdp::bench
