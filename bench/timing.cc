/*
 * Times work by the steady clock, in rounds. Each round runs every piece once before the next
 * round starts, and each piece keeps its least time.
 */
#include "bench/timing.h"

#include <algorithm>
#include <chrono>

namespace fdp::bench {

double seconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<double> best_in_turns(int runs, const std::vector<std::function<void()>>& works) {
  // 1e300 makes the first time replace the start value. With runs of 0, every entry stays 1e300.
  std::vector<double> best(works.size(), 1e300);
  for (int r = 0; r < runs; ++r) {
    for (std::size_t w = 0; w < works.size(); ++w) {
      best[w] = std::min(best[w], seconds_of(works[w]));
    }
  }
  return best;
}

std::vector<ProcessRun> best_in_turns(const Launcher& launcher, int runs,
                                      const std::vector<std::vector<std::string>>& programs) {
  std::vector<ProcessRun> best(programs.size(), ProcessRun{1e300, 0, 0});
  for (int r = 0; r < runs; ++r) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      const ProcessRun run = launcher.run(programs[p]);
      best[p].seconds = std::min(best[p].seconds, run.seconds);
      // Seconds take the minimum and peak memory the maximum, so the two may come from different
      // runs.
      best[p].peak_kib = std::max(best[p].peak_kib, run.peak_kib);
      // A nonzero status replaces the kept one, and a 0 never does: statuses 1, 0, 2 leave 2.
      best[p].status = run.status != 0 ? run.status : best[p].status;
    }
  }
  return best;
}

}  // namespace fdp::bench
