// fdpreserve as a process on what a user may really hand it: a huge line,
// masses of lines, odd bytes, a named pipe, a full device, a failing read and
// paths that lead nowhere. Every run ends with the verdict or the documented
// error, and the input file is never changed. The big inputs are generated
// into a temporary folder; the same-file, folder and /dev/null cases live in
// fdpreserve_cli_test.cc.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "process.h"

namespace fdp::testing {
namespace {

namespace fs = std::filesystem;
using std::string_literals::operator""s;

const std::string kTool = FDP_FDPRESERVE;

// Equality of two long texts that reports sizes and the first difference
// rather than printing both.
::testing::AssertionResult same_text(const std::string& actual, const std::string& expected) {
  if (actual == expected) {
    return ::testing::AssertionSuccess();
  }
  const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  return ::testing::AssertionFailure()
         << "sizes " << actual.size() << " and " << expected.size() << ", first difference at byte "
         << (differ.first - actual.begin());
}

// `count` lines "<first><i>,<second><i + shift>" for i from 0.
std::string numbered_pairs(int count, char first, char second, int shift) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    lines += first;
    lines += std::to_string(i);
    lines += ',';
    lines += second;
    lines += std::to_string(i + shift);
    lines += '\n';
  }
  return lines;
}

class Hostile : public ::testing::Test {
 protected:
  // Writes `input`, runs the tool on it and checks that the input is intact.
  ProcessResult run_on(const std::string& input) {
    write_file(in_, input);
    ProcessResult run = run_process(kTool, {in_, out_});
    EXPECT_TRUE(same_text(read_file(in_), input)) << "the input changed";
    return run;
  }

  // Expects a complete run whose output file is `output`.
  void expect_output(const ProcessResult& run, const std::string& output) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(same_text(read_file(out_), output));
  }

  TempDir dir_;
  std::string in_ = dir_.path("in.txt");
  std::string out_ = dir_.path("out.txt");
};

TEST_F(Hostile, OneLineOf100Megabytes) {
  // One component: a name of almost all the bytes, an empty name and B.
  const std::string line = std::string(100'000'000 - 3, 'x') + ",,B";
  expect_output(run_on(line), line + "\n\n\nFuggosegorzo\n");
}

TEST_F(Hostile, AMillionBlankLines) {
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  };
  const std::string million(1'000'000, '\n');
  std::string crlf_million;
  for (int i = 0; i < 1'000'000; ++i) {
    crlf_million += "\r\n";
  }
  const Case cases[] = {
      {"nothing but blank lines", million, "\n\nFuggosegorzo\n"},
      {"before, between and among the blocks",
       million + "A,B\n" + crlf_million + "A->B\n" + million + "B->A",
       "A,B\n\nA->B\nB->A\n\nFuggosegorzo\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_output(run_on(c.input), c.output);
  }
}

TEST_F(Hostile, AMillionComponents) {
  const std::string components = numbered_pairs(1'000'000, 'c', 'd', 0);
  // The first two lie within one component each; the last has no way.
  const std::string dependences = "c0->d0\nc999999->d999999\nc0->d1\n";
  expect_output(run_on(components + "\n" + dependences),
                components + "\n" + dependences + "\nNem fuggosegorzo\n");
}

TEST_F(Hostile, OddBytesStayInTheNames) {
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"NUL and 0xFF", "A\0,\xff\n\0\n\n\xff->A\0\n"s,
       "A\0,\xff\n\0\n\n\xff->A\0\n\nFuggosegorzo\n"s},
      {"CR without LF", "A,B\rB,C\r\rA->B\r", "A,B\rB,C\r\rA->B\r\n\n\nFuggosegorzo\n"},
      {"CR before the separator's LF", "A,B\r\n\r\r\nA->B\r",
       "A,B\n\r\nA->B\r\n\n\nFuggosegorzo\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_output(run_on(c.input), c.output);
  }
}

// Writes `text` into the named pipe `path` once a reader has it open, in
// small pieces; gives up when `stop` is set before a reader came.
void feed_pipe(const std::string& path, const std::string& text, const std::atomic<bool>& stop) {
  // A reader that went away must show as a failed write, not kill the tests.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  int fd = -1;
  while (fd < 0 && !stop) {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (fd < 0) {
    return;
  }
  ::fcntl(fd, F_SETFL, 0);
  constexpr std::size_t kPiece = 1000;
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t written = ::write(fd, text.data() + done, std::min(kPiece, text.size() - done));
    if (written <= 0) {
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  ::close(fd);
}

TEST_F(Hostile, NamedPipeAsInput) {
  const std::string pipe = dir_.path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Far more than a pipe holds, so the tool reads it as it comes.
  const std::string components = numbered_pairs(100'000, 'c', 'c', 1);
  const std::string dependences = "c0->c1\nc1->c0\nc99999->c100000\n";
  std::atomic<bool> stop = false;
  std::thread writer(feed_pipe, pipe, components + "\n" + dependences, std::cref(stop));
  const auto run = run_process(kTool, {pipe, out_});
  stop = true;
  writer.join();
  expect_output(run, components + "\n" + dependences + "\nFuggosegorzo\n");
}

TEST_F(Hostile, FullDeviceMidwayIsTrouble) {
  // An echo far larger than the stream's buffer: the writes fail on the way,
  // not only at the final flush.
  const std::string input = numbered_pairs(100'000, 'c', 'd', 0);
  write_file(in_, input);
  const auto run = run_process(kTool, {in_, "/dev/full"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "fdpreserve: cannot write output file '/dev/full': No space left on device\n");
  EXPECT_TRUE(same_text(read_file(in_), input));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST_F(Hostile, OutOfMemoryLeavesNoHalfOutput) {
  // The address sanitizer reserves far more address space than the limit.
  const std::string prlimit = "/usr/bin/prlimit";
  if (kAddressSanitizer || !fs::exists(prlimit)) {
    GTEST_SKIP() << "needs " << prlimit << " and no address sanitizer";
  }
  // 8 MB that read into some 60 MB; the test of one name repeated 4 million
  // times needs several times that, past the limit of 150 MB.
  std::string line;
  for (int i = 0; i < 4'000'000; ++i) {
    line += "A,";
  }
  write_file(in_, line);
  const auto run = run_process(prlimit, {"--as=150000000", kTool, in_, out_});
  EXPECT_TRUE(same_text(read_file(in_), line)) << "the input changed";
  // Complete, or the documented error and nothing at all in the output: never
  // an echo without its verdict.
  if (run.status == 0) {
    EXPECT_TRUE(same_text(read_file(out_), line + "\n\n\nFuggosegorzo\n"));
  } else {
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "fdpreserve: not enough memory for input '" + in_ + "'\n");
    EXPECT_TRUE(same_text(read_file(out_), ""));
  }
}

TEST_F(Hostile, ReadFailingPartWayGivesNoVerdict) {
  // Reading /proc/self/mem at offset 0 fails with EIO, as a failing disk
  // does; the verdict over the bytes read until then would be a lie.
  const std::string failing = "/proc/self/mem";
  if (!fs::exists(failing)) {
    GTEST_SKIP() << "no " << failing;
  }
  const std::string reason = "cannot read input file '" + failing + "': Input/output error\n";
  write_file(out_, "old contents\n");
  const auto run = run_process(kTool, {failing, out_});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "fdpreserve: " + reason);
  EXPECT_EQ(read_file(out_), "");

  const auto explained = run_process(FDP_FDEXPLAIN, {failing});
  EXPECT_EQ(explained.status, 2);
  EXPECT_EQ(explained.out, "");
  EXPECT_EQ(explained.err, "fdexplain: " + reason);
}

}  // namespace
}  // namespace fdp::testing
