#pragma once

// Runs a program as a real process, for the tests that are about exit
// statuses, the console and the files.

#include <filesystem>
#include <string>
#include <vector>

namespace fdp::testing {

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `args`, standard input from /dev/null, and returns its
// exit status and what it wrote to standard output and standard error. With
// `stdout_path`, standard output goes to that file instead (and `out` stays
// empty).
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& stdout_path = "");

// Runs as run_process does, with standard input a pipe that is fed `input`
// and then closed, as a shell pipeline feeds it.
ProcessResult run_piped(const std::string& program, const std::vector<std::string>& args,
                        const std::string& input, const std::string& stdout_path = "");

// Runs as run_process does, with standard input opened on `stdin_path` (a
// file, a folder, ...), as a shell's < opens it.
ProcessResult run_redirected(const std::string& program, const std::vector<std::string>& args,
                             const std::string& stdin_path, const std::string& stdout_path = "");

// A fresh empty folder under the system's temporary folder, removed with it.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  TempDir(TempDir&&) = delete;
  TempDir& operator=(TempDir&&) = delete;
  ~TempDir();
  [[nodiscard]] std::filesystem::path path(const std::string& name) const { return root_ / name; }

 private:
  std::filesystem::path root_;
};

std::string read_file(const std::filesystem::path& path);

// Runs `program INPUT OUTPUT` with OUTPUT a fresh file in a folder of its
// own: its status, and in `out` what it wrote to OUTPUT.
ProcessResult run_to_file(const std::string& program, const std::filesystem::path& input);

void write_file(const std::filesystem::path& path, const std::string& text);

}  // namespace fdp::testing
