#pragma once

// Runs programs as child processes and measures them: wall time from fork to
// exit, and the child's peak resident memory as the kernel counts it.
//
// The kernel counts into a child's peak the memory of the process it was
// forked from, up to its exec. So the children are forked by a launcher
// process that is itself forked when the Launcher is made: make it first,
// while the measuring program is still small.

#include <sys/types.h>

#include <string>
#include <vector>

namespace fdp::bench {

struct ProcessRun {
  double seconds = 0;
  long peak_kib = 0;  // max resident set size
  int status = -1;    // exit status, or -1 when it did not exit normally
};

class Launcher {
 public:
  Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;
  Launcher(Launcher&&) = delete;
  Launcher& operator=(Launcher&&) = delete;
  ~Launcher();

  // Runs `argv` (argv[0] is the program's path) with its standard output
  // sent to /dev/null, and waits for it.
  ProcessRun run(const std::vector<std::string>& argv) const;

 private:
  int requests_ = -1;
  int replies_ = -1;
  pid_t launcher_ = -1;
};

}  // namespace fdp::bench
