// fdpreserve as a process: what reaches the console, the files and the exit
// status, including every trouble with the files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process.h"

namespace fdp::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTool = FDP_FDPRESERVE;
const std::string kInput = "A,B\nB,C\n\nA->B\nB->C\nC->A\n";
const std::string kOutput = "A,B\nB,C\n\nA->B\nB->C\nC->A\n\nFuggosegorzo\n";
const std::string kCannotFind = "Sorry, cannot find the specified file\n";

class FdpreserveCli : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string in_ = dir_.path("in.txt");
  std::string out_ = dir_.path("out.txt");
};

TEST_F(FdpreserveCli, WritesOutputFileAndKeepsConsoleSilent) {
  write_file(in_, kInput);
  const auto run = run_process(kTool, {in_, out_});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read_file(out_), kOutput);
  EXPECT_EQ(read_file(in_), kInput);
}

TEST_F(FdpreserveCli, UnreadableInputsGiveTheMessageAndEmptyTheOutput) {
  fs::create_directory(dir_.path("folder"));
  const std::string kept = "A,B\n\nA->B\n";
  write_file(in_, kept);
  // CI runs as root, where permission bits do not stop a read: every path
  // here fails for everyone.
  for (const std::string& input :
       {dir_.path("missing.txt").string(), dir_.path("folder").string(),
        dir_.path("missing/deeper.txt").string(), std::string(), in_ + "/below-a-file",
        dir_.path(std::string(300, 'n')).string()}) {
    SCOPED_TRACE(input);
    write_file(out_, "old contents\n");
    const auto run = run_process(kTool, {input, out_});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, kCannotFind);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(out_));
    EXPECT_EQ(read_file(out_), "");
  }
  EXPECT_EQ(read_file(in_), kept);
}

TEST_F(FdpreserveCli, OutputThatCannotBeOpenedIsTrouble) {
  write_file(in_, kInput);
  fs::create_directory(dir_.path("folder"));
  for (const std::string& output :
       {dir_.path("folder").string(), dir_.path("no/such/folder.txt").string()}) {
    SCOPED_TRACE(output);
    const auto run = run_process(kTool, {in_, output});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot open output file '" + output + "': "), std::string::npos);
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
    EXPECT_EQ(read_file(in_), kInput);
  }
}

TEST_F(FdpreserveCli, FailedWriteIsTrouble) {
  write_file(in_, kInput);
  const auto run = run_process(kTool, {in_, "/dev/full"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "fdpreserve: cannot write output file '/dev/full': No space left on device\n");
}

TEST_F(FdpreserveCli, SameFileAsInputAndOutputIsLeftUntouched) {
  write_file(in_, kInput);
  const std::string hard = dir_.path("hard.txt");
  const std::string soft = dir_.path("soft.txt");
  fs::create_hard_link(in_, hard);
  fs::create_symlink(in_, soft);
  const std::string dotted = dir_.path(".") / "in.txt";
  for (const auto& other : {in_, hard, soft, dotted}) {
    SCOPED_TRACE(other);
    const auto run = run_process(kTool, {in_, other});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("same file"), std::string::npos);
    EXPECT_EQ(read_file(in_), kInput);
  }
  // From the other side too: the link as input, the file as output.
  const auto run = run_process(kTool, {soft, in_});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(read_file(in_), kInput);
}

TEST_F(FdpreserveCli, DevNullIsAnEmptyInput) {
  const auto run = run_process(kTool, {"/dev/null", out_});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_file(out_), "\n\nFuggosegorzo\n");
}

// "-" is standard input and standard output, with every guarantee a file
// has: the same bytes out, CR LF and a last line without a line feed read
// as from a file, and a read that fails is trouble with no verdict.
TEST_F(FdpreserveCli, DashIsStandardInputAndOutput) {
  const std::string kCrLf = "A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\nC->A";
  for (const std::string& input : {kInput, kCrLf}) {
    SCOPED_TRACE(input);
    write_file(in_, input);
    const auto piped = run_piped(kTool, {"-", out_}, input);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(read_file(out_), kOutput);
    const auto both = run_piped(kTool, {"-", "-"}, input);
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.out, kOutput);
    EXPECT_EQ(both.err, "");
    const auto to_console = run_process(kTool, {in_, "-"});
    EXPECT_EQ(to_console.out, kOutput);
  }

  // Far more than a pipe holds at once, read to the last byte.
  std::string large = "a0,a1\n\n";
  for (int i = 0; i < 100'000; ++i) {
    large += "a0->a1\n";
  }
  write_file(in_, large);
  ASSERT_EQ(run_process(kTool, {in_, out_}).status, 0);
  const auto piped = run_piped(kTool, {"-", "-"}, large);
  EXPECT_EQ(piped.status, 0);
  EXPECT_TRUE(piped.out == read_file(out_));

  // A folder as standard input cannot be read: the reason, no verdict.
  fs::create_directory(dir_.path("folder"));
  write_file(out_, "old contents\n");
  const auto folder = run_redirected(kTool, {"-", out_}, dir_.path("folder"));
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "fdpreserve: cannot read input file '-': Is a directory\n");
  EXPECT_EQ(read_file(out_), "");
  const auto full = run_piped(kTool, {"-", "-"}, kInput, "/dev/full");
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.err, "fdpreserve: cannot write output file '-': No space left on device\n");
}

TEST_F(FdpreserveCli, DashAsStandardInputOfTheOutputFileIsTheSameFile) {
  write_file(in_, kInput);
  const auto run = run_redirected(kTool, {"-", in_}, in_);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("same file"), std::string::npos);
  EXPECT_EQ(read_file(in_), kInput);
}

// A file named "-" is ./-.
TEST_F(FdpreserveCli, FileNamedDashIsReachedAsDotSlashDash) {
  write_file(dir_.path("-"), kInput);
  const std::string dashed = (fs::path(dir_.path(".")) / "-").string();
  const auto run = run_process(kTool, {dashed, out_});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_file(out_), kOutput);
}

// As a teacher's glob would give it: s1.txt s2.txt s3.txt. The second file
// is not taken for the output; nothing at all is written.
TEST_F(FdpreserveCli, MoreThanTwoArgumentsWriteNothing) {
  const std::string second = dir_.path("s2.txt");
  write_file(in_, kInput);
  write_file(second, "second submission\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{in_, second, dir_.path("s3.txt")},
        std::vector<std::string>{in_, second, "--help"}}) {
    const auto run = run_process(kTool, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "fdpreserve: more than two arguments; only INPUT and OUTPUT are taken\n"
              "usage: fdpreserve INPUT OUTPUT\n");
    EXPECT_EQ(read_file(second), "second submission\n");
    EXPECT_FALSE(fs::exists(dir_.path("s3.txt")));
  }
}

TEST(FdpreserveUsage, MisuseHelpAndVersion) {
  const auto none = run_process(kTool, {});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "fdpreserve: no INPUT and no OUTPUT given\nusage: fdpreserve INPUT OUTPUT\n");

  const auto one = run_process(kTool, {"input.txt"});
  EXPECT_EQ(one.status, 2);
  EXPECT_EQ(one.err, "fdpreserve: no OUTPUT given\nusage: fdpreserve INPUT OUTPUT\n");

  for (const char* option : {"--help", "-h"}) {
    const auto help = run_process(kTool, {option});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: fdpreserve INPUT OUTPUT\n", 0), 0U);
    EXPECT_NE(help.out.find("Fuggosegorzo"), std::string::npos);
    EXPECT_EQ(help.err, "");
  }

  const auto version = run_process(kTool, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("fdpreserve ", 0), 0U);
  EXPECT_EQ(version.err, "");
}

}  // namespace
}  // namespace fdp::testing
