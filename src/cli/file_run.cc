/*
 * Carries out fdpreserve's file step. It opens the input, refuses an output that is the same
 * regular file, opens or truncates the output, then reads the input and writes the report.
 * same_regular_file compares the device and inode numbers from stat, using fstat on standard input
 * or output for "-". errno is cleared and captured at each step, so the reason reported belongs to
 * the step that failed.
 */
#include "cli/file_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>

#include "cli/exit_status.h"
#include "cli/input_run.h"
#include "cli/input_source.h"
#include "core/report/echo.h"
#include "core/store/dependence.h"

namespace fdp {
namespace {

// What `path` names, or for "-" what `descriptor` is open on.
std::optional<struct stat> identity(const char* path, int descriptor) {
  struct stat info {};
  // For "-" there is no file name to stat, so the descriptor already open on the stream is
  // examined instead.
  const int found = is_standard_stream(path) ? ::fstat(descriptor, &info) : ::stat(path, &info);
  if (found != 0) {
    return std::nullopt;
  }
  return info;
}

// Writes the report to `out`, flushes it and, for a file, closes it.
// Returns the exit status.
int write_output(std::ostream& out, std::ofstream* file, const char* output_path,
                 const Dependence& store, std::ostream& errors) {
  write_report(out, store);
  out.flush();
  // errno is saved before close, which may change it. The saved value is preferred, and the later
  // one is used only when the write left none.
  const int write_error = errno;
  if (file != nullptr) {
    file->close();
  }
  if (out.fail()) {
    report_trouble(errors, "fdpreserve", "cannot write output file", output_path,
                   write_error != 0 ? write_error : errno);
    return kExitTrouble;
  }
  return kExitOk;
}

// The run once both are open: reads `in`, closes it, writes the report to
// `out`. Returns the exit status.
int read_and_report(InputSource& in, std::ostream& out, std::ofstream* file, const char* input_path,
                    const char* output_path, std::ostream& errors) {
  int status = kExitTrouble;
  read_and_use(in, "fdpreserve", input_path, errors, [&](const Dependence& store) {
    status = write_output(out, file, output_path, store, errors);
  });
  return status;
}

}  // namespace

bool same_regular_file(const char* input_path, const char* output_path) {
  // E.g. with input - redirected from a.txt and output a.txt, fstat and stat give the same device
  // and inode, so the run is refused before a.txt is truncated.
  const auto first = identity(input_path, STDIN_FILENO);
  const auto second = identity(output_path, STDOUT_FILENO);
  // Both must be regular files, so two names for one terminal or pipe are not refused.
  return first && second && S_ISREG(first->st_mode) && S_ISREG(second->st_mode) &&
         first->st_dev == second->st_dev && first->st_ino == second->st_ino;
}

int run_files(const char* input_path, const char* output_path, std::ostream& console,
              std::ostream& errors) {
  InputSource in;
  const bool input_ok = in.open(input_path);
  // The check must come before the output is opened, since opening with trunc would empty the
  // input first.
  if (input_ok && same_regular_file(input_path, output_path)) {
    errors << "fdpreserve: input and output are the same file '" << output_path
           << "'; it was left untouched\n"
           << std::flush;
    return kExitTrouble;
  }
  const bool to_console = is_standard_stream(output_path);
  errno = 0;
  std::ofstream file;
  if (!to_console) {
    file.open(output_path, std::ios::out | std::ios::binary | std::ios::trunc);
  }
  // Saved at once, before the console write below can change errno.
  const int open_error = errno;
  if (!input_ok) {
    console << kCannotFindInput << '\n' << std::flush;
  }
  if (!to_console && !file.is_open()) {
    report_trouble(errors, "fdpreserve", "cannot open output file", output_path, open_error);
    return kExitTrouble;
  }
  if (!input_ok) {
    return kExitTrouble;
  }
  return read_and_report(in, to_console ? console : file, to_console ? nullptr : &file, input_path,
                         output_path, errors);
}

}  // namespace fdp
