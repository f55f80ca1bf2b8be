#pragma once

// Best-of-N timing, in process and of whole processes. Pieces of work that
// are compared are run in turns, so that each sees the same load of the
// machine; the best (least) time of each is kept.

#include <functional>
#include <string>
#include <vector>

#include "bench/process_run.h"

namespace fdp::bench {

// The wall time of one run of `work`, in seconds.
double seconds_of(const std::function<void()>& work);

// The best time of each piece of work over `runs` turns.
std::vector<double> best_in_turns(int runs, const std::vector<std::function<void()>>& works);

// The best wall time and the largest peak memory of each program over
// `runs` turns; `status` is the last nonzero exit status, or 0.
std::vector<ProcessRun> best_in_turns(const Launcher& launcher, int runs,
                                      const std::vector<std::vector<std::string>>& programs);

}  // namespace fdp::bench
