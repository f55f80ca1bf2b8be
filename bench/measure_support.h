#pragma once

// What the workloads of fdmeasure share: the options of the run, writing an
// input file, the command lines of the programs, running them in turns and
// remembering whether any failed.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bench/process_run.h"
#include "bench/ratio_table.h"
#include "core/store/dependence.h"

namespace fdp::bench {

struct Options {
  const Launcher* launcher = nullptr;
  bool small = false;
  bool explain = false;
  int runs = 5;
  std::string work;
};

// Writes the input `name` into the work folder and returns its path.
std::string write_input(const Options& options, const std::string& name,
                        const std::function<void(std::ostream&)>& write);

// The store read from `path`.
Dependence load(const std::string& path);

// Command lines on `input`; fdpreserve writes next to it.
std::vector<std::string> floor_on(const std::string& input);
std::vector<std::string> fdpreserve_on(const std::string& input);
std::vector<std::string> fdexplain_on(const std::string& input);
std::vector<std::string> fdexplain_repair_on(const std::string& input);
std::vector<std::string> fdexplain_json_on(const std::string& input);
std::vector<std::string> fdexplain_trace_on(const std::string& input);
std::vector<std::string> fdexplain_normal_forms_on(const std::string& input);

// Whether every component of `input` and R get a settled normal form and
// keys, in process: the budget is meant to settle every shape measured.
bool normal_forms_all_settled(const std::string& input);

// Whether fdpreserve's output for `input` ends in "Fuggosegorzo"; run first.
bool fdpreserve_said_preserved(const std::string& input);

// The best of the runs of each program, taken in turns; a nonzero status
// other than `allowed_status` marks the run failed.
std::vector<ProcessRun> run_programs(const Options& options,
                                     const std::vector<std::vector<std::string>>& programs,
                                     int allowed_status = 0);

// A row for the time ratio top / bottom, at most `most`.
Row time_row(const std::string& workload, const std::string& measure, double top, double bottom,
             double most);

// Marks the run failed when `ok` is false.
void expect(bool ok);
// Whether anything failed so far.
bool any_failed();

}  // namespace fdp::bench
