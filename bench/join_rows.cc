// The lossless-join test at size (bench/join_shapes.h): JoinPath, LossyPath,
// JoinStar and LossyStar, fdexplain against the floor, whole process, at two
// sizes (n and 2n); with --trace, on the lossy shapes, whose steps grow with the input.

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
