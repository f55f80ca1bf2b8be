/*
 * Runs a program as a child process with posix_spawn, sending its standard input from a file or
 * from a pipe that is fed text, and its output and error to files that are read back once it
 * exits. The three public runners differ only in the StandardInput they hand to run_with. TempDir
 * makes a unique folder with mkdtemp and removes its whole tree when it goes out of scope, so
 * capture files live only until run_with has read them.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace fdp::testing {
namespace {

// Where standard input comes from: a file opened for reading, or (with
// `piped`) a pipe that `text` is written into.
struct StandardInput {
  std::string path = "/dev/null";
  bool piped = false;
  std::string text;
};

// Writes all of `text` to `descriptor`, then closes it. A reader that stops
// early ends the writing (the broken pipe is ignored).
void feed(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
    // A short write resumes from `done`. A failed write stops the loop, such as EPIPE once the
    // child has closed its end, which SIGPIPE being ignored turns into an error return.
    if (count <= 0) {
      break;
    }
    done += static_cast<std::size_t>(count);
  }
  ::close(descriptor);
}

ProcessResult run_with(const std::string& program, const std::vector<std::string>& args,
                       const StandardInput& input, const std::string& stdout_path) {
  const TempDir capture;
  // When `stdout_path` is given, output goes to the caller's file and is never read back here.
  const std::string out_path = stdout_path.empty() ? capture.path("stdout").string() : stdout_path;
  const std::string err_path = capture.path("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::array<int, 2> pipe_ends{-1, -1};
  if (input.piped) {
    if (::pipe(pipe_ends.data()) != 0) {
      throw std::runtime_error("cannot make a pipe");
    }
    // The child closes both original pipe ends after the dup2. A stray copy of the write end in
    // the child would keep the pipe open, and the child would never see end of input.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, input.path.c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) {
    argv.push_back(word.data());
  }
  // exec-style argv must end in a null pointer. The pointers point into `words`, which must
  // outlive the spawn call.
  argv.push_back(nullptr);
  // The test ignores SIGPIPE, so that a program that stops reading early
  // does not end it; the program gets the default back.
  std::signal(SIGPIPE, SIG_IGN);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // This default set only takes effect with the POSIX_SPAWN_SETSIGDEF flag set next.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (input.piped) {
    ::close(pipe_ends[0]);
    // The parent drops its read end and feeds only after a successful spawn. If the spawn failed,
    // the write end is closed before the throw below, so neither descriptor leaks.
    if (spawned == 0) {
      feed(pipe_ends[1], input.text);
    } else {
      ::close(pipe_ends[1]);
    }
  }
  if (spawned != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  ProcessResult result;
  // Mirrors the shell convention: an exit code, or 128 plus the signal number, so SIGKILL (9)
  // gives 137.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  result.out = stdout_path.empty() ? read_file(out_path) : "";
  result.err = read_file(err_path);
  return result;
}

}  // namespace

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& stdout_path) {
  return run_with(program, args, {}, stdout_path);
}

ProcessResult run_piped(const std::string& program, const std::vector<std::string>& args,
                        const std::string& input, const std::string& stdout_path) {
  return run_with(program, args, {"", true, input}, stdout_path);
}

ProcessResult run_redirected(const std::string& program, const std::vector<std::string>& args,
                             const std::string& stdin_path, const std::string& stdout_path) {
  return run_with(program, args, {stdin_path, false, ""}, stdout_path);
}

TempDir::TempDir() {
  // mkdtemp rewrites the XXXXXX in place, so `pattern` becomes the created folder's path.
  std::string pattern = (std::filesystem::temp_directory_path() / "fdp-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  root_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

ProcessResult run_to_file(const std::string& program, const std::filesystem::path& input) {
  const TempDir dir;
  const std::string output = dir.path("out.txt");
  ProcessResult run = run_process(program, {input.string(), output});
  // The console output captured by run_process is replaced with the OUTPUT file's contents.
  run.out = read_file(output);
  return run;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace fdp::testing
