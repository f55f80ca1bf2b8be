/*
 * Shared helpers for the benchmark runs: write_input and load move stores through files in the
 * work folder, the *_on functions build command lines from the FDP_* program paths, and
 * run_programs times them through the launcher. Every check goes through expect, which folds into
 * one file-scope flag that any_failed reports at the end.
 */
#include "bench/measure_support.h"

#include <algorithm>
#include <fstream>

#include "bench/timing.h"
#include "core/input/input_reader.h"
#include "core/normal/normal_forms.h"

namespace fdp::bench {
namespace {

// Only ever set by expect, never cleared, so one failed check keeps any_failed true for the rest
// of the process.
bool failed = false;

}  // namespace

std::string write_input(const Options& options, const std::string& name,
                        const std::function<void(std::ostream&)>& write) {
  std::string path = options.work + "/" + name + ".txt";
  // Truncated, so a rerun overwrites an earlier input of the same name instead of appending to it.
  std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
  write(out);
  return path;
}

Dependence load(const std::string& path) {
  std::ifstream in(path, std::ios::in | std::ios::binary);
  Dependence store;
  read_input(in, store);
  return store;
}

std::vector<std::string> floor_on(const std::string& input) {
  return {FDP_FLOOR, input, input + ".floor"};
}

std::vector<std::string> fdpreserve_on(const std::string& input) {
  return {FDP_FDPRESERVE, input, input + ".out"};
}

std::vector<std::string> fdexplain_on(const std::string& input) { return {FDP_FDEXPLAIN, input}; }

std::vector<std::string> fdexplain_repair_on(const std::string& input) {
  return {FDP_FDEXPLAIN, "--repair", input};
}

std::vector<std::string> fdexplain_json_on(const std::string& input) {
  return {FDP_FDEXPLAIN, "--json", input};
}

std::vector<std::string> fdexplain_trace_on(const std::string& input) {
  return {FDP_FDEXPLAIN, "--trace", input};
}

std::vector<std::string> fdexplain_normal_forms_on(const std::string& input) {
  return {FDP_FDEXPLAIN, "--normal-forms", input};
}

// Also true when there are no components, since none_of on an empty range is true.
bool normal_forms_all_settled(const std::string& input) {
  const Dependence store = load(input);
  const NormalForms forms = find_normal_forms(store, nullptr);
  return std::none_of(
      forms.components.begin(), forms.components.end(),
      [](const ComponentForm& form) { return form.form == NormalForm::kUndecided; });
}

bool fdpreserve_said_preserved(const std::string& input) {
  // The output path is the last argument fdpreserve_on builds, input + ".out"; a missing or empty
  // file leaves last empty and the answer false.
  std::ifstream in(fdpreserve_on(input).back(), std::ios::in | std::ios::binary);
  std::string line;
  std::string last;
  while (std::getline(in, line)) {
    last = line;
  }
  return last == "Fuggosegorzo";
}

std::vector<ProcessRun> run_programs(const Options& options,
                                     const std::vector<std::vector<std::string>>& programs,
                                     int allowed_status) {
  auto runs = best_in_turns(*options.launcher, options.runs, programs);
  // A run passes with status 0 or allowed_status; with the default of 0, only status 0 passes.
  expect(std::all_of(runs.begin(), runs.end(), [&](const ProcessRun& run) {
    return run.status == 0 || run.status == allowed_status;
  }));
  return runs;
}

Row time_row(const std::string& workload, const std::string& measure, double top, double bottom,
             double most) {
  return at_most_row(workload, measure, top, bottom, most,
                     seconds_text(top) + " vs " + seconds_text(bottom));
}

void expect(bool ok) { failed = failed || !ok; }

bool any_failed() { return failed; }

}  // namespace fdp::bench
