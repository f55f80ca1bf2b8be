#pragma once

// What fdexplain computes, in process, for the benchmark's row of what the
// join costs: explain() as it is, and the same work without the chase.

#include <string>

namespace fdp::bench {

// Reads the input at `path` and explains it as fdexplain does: every
// dependence, and the join. Returns whether all are preserved.
bool read_and_explain(const std::string& path);

// The same without the join: what explain() does before it chases.
bool read_and_explain_without_join(const std::string& path);

}  // namespace fdp::bench
