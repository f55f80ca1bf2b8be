#pragma once

// The workloads of fdmeasure, each a function that writes its inputs, runs
// the programs and returns its rows of the table; facts worth printing under
// the table go to `notes`.

#include <string>
#include <vector>

#include "bench/measure_support.h"
#include "bench/ratio_table.h"

namespace fdp::bench {

// Synthetic designs: the literal list algebra against the fast test
// (MidSize), a path that needs a pass per step (Path), and a large design
// of 120 attributes and 20 components (Design), at two sizes.
std::vector<Row> design_rows(const Options& options, std::vector<std::string>& notes);

// Dependency sets as profiling tools mine them from real tables
// (bench/mined.h): a 3NF synthesis (Synthesized), one component of all
// attributes (Wide), a decomposition by splits that loses most
// (Split), and a long chain within one component (Chain), at two sizes.
std::vector<Row> mined_rows(const Options& options, std::vector<std::string>& notes);

// The lossless-join test on a path and a star of components
// (bench/join_shapes.h), lossless and lossy, at two sizes.
std::vector<Row> join_rows(const Options& options);

}  // namespace fdp::bench
