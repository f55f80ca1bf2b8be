/*
 * Runs programs as child processes through a separate launcher process. The Launcher constructor
 * opens two pipes and forks a child that loops in serve: it reads each request (a 32-bit argument
 * count, then each argument as a 32-bit length and its bytes), forks and times the program with
 * run_now, and writes the ProcessRun back as raw bytes. Launcher::run sends one request and blocks
 * for its reply, so runs happen one at a time, in call order. The destructor sends a count of 0,
 * which ends the loop, and then reaps the launcher.
 */
#include "bench/process_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>

namespace fdp::bench {
namespace {

// Loops because read may return fewer bytes than asked for. End of file (0) and errors both give
// false, and serve takes that as the end of requests.
bool read_all(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got <= 0) {
      return false;
    }
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool write_all(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put <= 0) {
      return false;
    }
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

ProcessRun run_now(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  // The child discards its standard output and execs the program. If execv fails, the child exits
  // with 127, and the caller sees that as the run's status.
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ProcessRun run;
  int status = 0;
  rusage usage{};
  // If fork or wait4 fails, the run keeps its defaults: 0 seconds and status -1.
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) {
    return run;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_kib = usage.ru_maxrss;
  // A child killed by a signal reports status -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The launcher's loop: a request is an argument count and the arguments,
// each as a length and its bytes; a count of 0 ends it.
[[noreturn]] void serve(int requests, int replies) {
  for (;;) {
    std::uint32_t count = 0;
    // _exit ends the launcher without running the destructors of the state it copied from the
    // parent.
    if (!read_all(requests, &count, sizeof count) || count == 0) {
      ::_exit(0);
    }
    std::vector<std::string> argv(count);
    for (std::string& arg : argv) {
      std::uint32_t length = 0;
      read_all(requests, &length, sizeof length);
      arg.resize(length);
      read_all(requests, arg.data(), length);
    }
    const ProcessRun run = run_now(argv);
    // The reply is the struct's raw bytes. Both ends can read it only because they are the same
    // program.
    write_all(replies, &run, sizeof run);
  }
}

}  // namespace

Launcher::Launcher() {
  std::array<int, 2> down{-1, -1};
  std::array<int, 2> up{-1, -1};
  // If a pipe fails, both descriptors stay -1 and no launcher exists. Each run then fails its read
  // and returns status -1.
  if (::pipe(down.data()) != 0 || ::pipe(up.data()) != 0) {
    return;
  }
  launcher_ = ::fork();
  // Each side closes the pipe ends it does not use. This lets the launcher's read end at end of
  // file once the parent's write end is closed.
  if (launcher_ == 0) {
    ::close(down[1]);
    ::close(up[0]);
    serve(down[0], up[1]);
  }
  ::close(down[0]);
  ::close(up[1]);
  requests_ = down[1];
  replies_ = up[0];
}

Launcher::~Launcher() {
  const std::uint32_t stop = 0;
  // A count of 0 makes serve exit, so the waitpid below returns.
  write_all(requests_, &stop, sizeof stop);
  ::close(requests_);
  ::close(replies_);
  if (launcher_ > 0) {
    ::waitpid(launcher_, nullptr, 0);
  }
}

ProcessRun Launcher::run(const std::vector<std::string>& argv) const {
  const auto count = static_cast<std::uint32_t>(argv.size());
  write_all(requests_, &count, sizeof count);
  for (const std::string& arg : argv) {
    const auto length = static_cast<std::uint32_t>(arg.size());
    write_all(requests_, &length, sizeof length);
    write_all(requests_, arg.data(), length);
  }
  ProcessRun run;
  if (!read_all(replies_, &run, sizeof run)) {
    run.status = -1;
  }
  return run;
}

}  // namespace fdp::bench
