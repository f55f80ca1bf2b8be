#include "cli/file_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "cli/exit_status.h"
#include "cli/input_run.h"
#include "core/report/echo.h"
#include "core/store/dependence.h"

namespace fdp {
namespace {

// The run once both files are open: reads `in`, closes it, writes the
// report to `out` and closes that. Returns the exit status.
int read_and_report(std::ifstream& in, std::ofstream& out, const char* input_path,
                    const char* output_path, std::ostream& errors) {
  if (!read_and_use(in, "fdpreserve", input_path, errors,
                    [&out](const Dependence& store) { write_report(out, store); })) {
    return kExitTrouble;
  }
  out.flush();
  const int write_error = errno;
  out.close();
  if (out.fail()) {
    report_trouble(errors, "fdpreserve", "cannot write output file", output_path,
                   write_error != 0 ? write_error : errno);
    return kExitTrouble;
  }
  return kExitOk;
}

}  // namespace

bool open_input(const char* input_path, std::ifstream& in) {
  struct stat info {};
  if (::stat(input_path, &info) == 0 && S_ISDIR(info.st_mode)) {
    return false;
  }
  in.open(input_path, std::ios::in | std::ios::binary);
  return in.is_open();
}

bool same_regular_file(const char* first_path, const char* second_path) {
  struct stat first {};
  struct stat second {};
  if (::stat(first_path, &first) != 0 || ::stat(second_path, &second) != 0) {
    return false;
  }
  return S_ISREG(first.st_mode) && S_ISREG(second.st_mode) && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

int run_files(const char* input_path, const char* output_path, std::ostream& console,
              std::ostream& errors) {
  std::ifstream in;
  const bool input_ok = open_input(input_path, in);
  if (input_ok && same_regular_file(input_path, output_path)) {
    errors << "fdpreserve: input and output are the same file '" << output_path
           << "'; it was left untouched\n"
           << std::flush;
    return kExitTrouble;
  }
  errno = 0;
  std::ofstream out(output_path, std::ios::out | std::ios::binary | std::ios::trunc);
  const int open_error = errno;
  if (!input_ok) {
    console << kCannotFindInput << '\n' << std::flush;
  }
  if (!out.is_open()) {
    report_trouble(errors, "fdpreserve", "cannot open output file", output_path, open_error);
    return kExitTrouble;
  }
  if (!input_ok) {
    return kExitTrouble;
  }
  return read_and_report(in, out, input_path, output_path, errors);
}

}  // namespace fdp
