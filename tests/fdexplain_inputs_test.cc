// fdexplain over standard input and over several inputs at once: the
// headers between reports, JSON Lines, the summary, and the status over all.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process.h"

namespace fdp::testing {

namespace {

const std::string kExplain = FDP_FDEXPLAIN;
const std::string kPreserved = "A,B\nB,C\n\nA->B\nB->C\n";
const std::string kLost = "A,C\nB,C\n\nA->B\nB->C\n";
const std::string kPreservedReport =
    "preserved\tA->B\npreserved\tB->C\n\n2 preserved, 0 lost\n"
    "join: lossless\tcomponent 1 (A,B)\nFuggosegorzo\n";

class FdexplainInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(preserved_, kPreserved);
    write_file(lost_, kLost);
    write_file(typo_, "A, B\nB\n\nA->B\n");
  }
  // The report of `path` as a single input.
  static std::string alone(const std::string& path, const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = options;
    args.push_back(path);
    return run_process(kExplain, args).out;
  }

  TempDir dir_;
  std::string preserved_ = dir_.path("preserved.txt");
  std::string lost_ = dir_.path("lost.txt");
  std::string typo_ = dir_.path("typo.txt");
  std::string missing_ = dir_.path("missing.txt");
};

TEST_F(FdexplainInputs, DashReadsStandardInputAsAFile) {
  const auto piped = run_piped(kExplain, {"-"}, "A,B\r\nB,C\r\n\r\nA->B\r\nB->C");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, kPreservedReport);
  EXPECT_EQ(piped.err, "");
  // Warnings name standard input by its operand.
  const auto warned = run_piped(kExplain, {"-"}, "A, B\nB\n\nA->B\n");
  EXPECT_EQ(warned.status, 1);
  EXPECT_EQ(warned.err.rfind("-:1: warning: name ' B' begins with a space", 0), 0U);
  const auto folder = run_redirected(kExplain, {"-"}, dir_.path("."));
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.out, "");
  EXPECT_EQ(folder.err, "fdexplain: cannot read input file '-': Is a directory\n");
}

// Each report as it is alone, between a header and a blank line; the
// warnings keep their input's name; the unreadable one gives its message
// and the rest is still reported; the status is the highest.
TEST_F(FdexplainInputs, SeveralInputsEachUnderAHeader) {
  const auto run = run_process(kExplain, {preserved_, typo_, missing_, lost_});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "==> " + preserved_ + " <==\n" + alone(preserved_) + "\n==> " + typo_ +
                         " <==\n" + alone(typo_) + "\n==> " + missing_ +
                         " <==\nSorry, cannot find the specified file\n\n==> " + lost_ + " <==\n" +
                         alone(lost_) + "\n");
  EXPECT_EQ(run.err, typo_ +
                         ":1: warning: name ' B' begins with a space, so it is not the name "
                         "'B' on line 2\n");

  struct StatusCase {
    std::vector<std::string> inputs;
    int status;
  };
  for (const StatusCase& c :
       {StatusCase{{preserved_, preserved_}, 0}, StatusCase{{preserved_, lost_, preserved_}, 1},
        StatusCase{{lost_, missing_}, 2}, StatusCase{{missing_, lost_}, 2}}) {
    EXPECT_EQ(run_process(kExplain, c.inputs).status, c.status);
  }
  // Standard input among files.
  const auto mixed = run_piped(kExplain, {lost_, "-"}, kPreserved);
  EXPECT_EQ(mixed.out,
            "==> " + lost_ + " <==\n" + alone(lost_) + "\n==> - <==\n" + kPreservedReport + "\n");
}

// One document a line, each with "input" and the line of every component
// and dependency; an unreadable input is a line of its own.
TEST_F(FdexplainInputs, JsonLinesOneDocumentPerInput) {
  const auto run = run_process(kExplain, {"--json", lost_, missing_, typo_});
  EXPECT_EQ(run.status, 2);
  std::vector<std::string> documents;
  for (std::size_t start = 0; start < run.out.size();) {
    const std::size_t end = run.out.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    documents.push_back(run.out.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(documents.size(), 3U);
  EXPECT_EQ(documents[0],
            R"({"format":"fdexplain","version":1,"input":")" + lost_ +
                R"(","components":[["A","C"],["B","C"]],"component_lines":[1,2],)"
                R"("dependencies":[{"left":["A"],"right":["B"],"line":4,"preserved":false,)"
                R"("missing":["B"],"reached":["A","C"]},{"left":["B"],"right":["C"],"line":5,)"
                R"("preserved":true}],"counts":{"preserved":1,"lost":1},"join":{"lossless":false,)"
                R"("tableau":{"columns":["A","C","B"],"r_columns":3,"rows":[["a","a","b1"],)"
                R"(["b2","a","a"]]},"joined":["a","a","a"]},"warnings":[],)"
                R"("verdict":"Nem fuggosegorzo"})");
  EXPECT_EQ(documents[1], R"({"format":"fdexplain","version":1,"input":")" + missing_ +
                              R"(","error":"Sorry, cannot find the specified file"})");
  EXPECT_NE(documents[2].find(R"("warnings":[{"line":1,"last_line":1,"kind":"padded-name",)"),
            std::string::npos);
  EXPECT_NE(run.err, "");

  // A single input's document is that line without "input", with or
  // without the warnings.
  const std::string single = R"({"format":"fdexplain","version":1,)" +
                             documents[0].substr(documents[0].find(R"("components")"));
  EXPECT_EQ(run_process(kExplain, {"--json", lost_}).out, single + "\n");
  EXPECT_EQ(run_process(kExplain, {"--json", "--no-warnings", lost_}).out, single + "\n");
}

TEST_F(FdexplainInputs, SummaryIsOneLinePerInput) {
  const auto run = run_process(kExplain, {"--summary", preserved_, typo_, missing_, lost_});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            preserved_ + "\tFuggosegorzo\t2 preserved, 0 lost\tjoin: lossless\t0 warnings\n" +
                typo_ + "\tNem fuggosegorzo\t0 preserved, 1 lost\tjoin: lossy\t1 warning\n" +
                missing_ + "\tSorry, cannot find the specified file\n" + lost_ +
                "\tNem fuggosegorzo\t1 preserved, 1 lost\tjoin: lossy\t0 warnings\n");
  EXPECT_EQ(run.err, "");
  // Without warnings there is nothing to count.
  const auto quiet = run_process(kExplain, {"--summary", "--no-warnings", typo_});
  EXPECT_EQ(quiet.out, typo_ + "\tNem fuggosegorzo\t0 preserved, 1 lost\tjoin: lossy\n");
  EXPECT_EQ(quiet.status, 1);
  // With the normal forms, the lowest among the components: one in BCNF and
  // one in 2NF, whose B->C runs through a name outside the key.
  const std::string two_nf = dir_.path("two_nf.txt");
  write_file(two_nf, "A,B,C\nC,D\n\nA->B\nB->C\nC->D\n");
  EXPECT_EQ(run_process(kExplain, {"--summary", "--normal-forms", preserved_, two_nf}).out,
            preserved_ +
                "\tFuggosegorzo\t2 preserved, 0 lost\tjoin: lossless\tlowest form: BCNF\t0 "
                "warnings\n" +
                two_nf +
                "\tFuggosegorzo\t3 preserved, 0 lost\tjoin: lossless\tlowest form: 2NF\t0 "
                "warnings\n");
  // A read that fails part-way: its reason on standard error, its line says so.
  const auto failing = run_process(kExplain, {"--summary", "/proc/self/mem", preserved_});
  EXPECT_EQ(failing.status, 2);
  EXPECT_EQ(failing.out, "/proc/self/mem\tcannot read the whole input\n" + preserved_ +
                             "\tFuggosegorzo\t2 preserved, 0 lost\tjoin: lossless\t0 warnings\n");
  EXPECT_EQ(failing.err,
            "fdexplain: cannot read input file '/proc/self/mem': Input/output error\n");
}

// Grading: the dependencies and R come from the reference; each input gives
// its components only (a CR LF file, one without a blank line, one with
// dependencies of its own, which are ignored with a warning).
TEST_F(FdexplainInputs, ReferenceGivesTheDependenciesAndR) {
  const std::string reference = dir_.path("ref.txt");
  const std::string exact = dir_.path("exact.txt");
  const std::string copied = dir_.path("copied.txt");
  const std::string short_of = dir_.path("short.txt");
  write_file(reference, "A,B,C,D,E\n\nA->B\nB->C\nE->A\n");
  write_file(exact, "A,B\nB,C\nE,A\nD,E\n");
  write_file(copied, "A,B\r\nB,C\r\nA,D,E,X\r\n\r\nE->B\r\n");
  write_file(short_of, "A,B\nB,C\n");

  const auto summary =
      run_process(kExplain, {"--summary", "--reference", reference, exact, copied, short_of});
  EXPECT_EQ(summary.status, 1);
  EXPECT_EQ(
      summary.out,
      exact + "\tFuggosegorzo\t3 preserved, 0 lost\tjoin: lossless\t0 warnings\texact\n" + copied +
          "\tFuggosegorzo\t3 preserved, 0 lost\tjoin: lossless\t1 warning\textra: X\n" + short_of +
          "\tNem fuggosegorzo\t2 preserved, 1 lost\tjoin: lossless\t0 warnings\tmissing: D,E\n");
  EXPECT_EQ(summary.err, "");

  // The report of an input against the reference is the report of the
  // input with the reference's dependencies, after the line of the fit.
  const std::string spliced = dir_.path("spliced.txt");
  write_file(spliced, "A,B\nB,C\nA,D,E,X\n\nA->B\nB->C\nE->A\n");
  const auto text = run_process(kExplain, {copied, "--reference", reference});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out, "reference: " + reference + "\textra: X\n" + alone(spliced));
  EXPECT_EQ(text.err, copied +
                          ":5: warning: the dependencies of this input are ignored: they come from "
                          "the reference " +
                          reference + "\n");

  const auto json = run_process(kExplain, {"--json", "--reference", reference, short_of});
  EXPECT_NE(json.out.find(R"(,"reference":{"path":")" + reference +
                          R"(","missing_names":["D","E"],"extra_names":[]},"verdict":)"),
            std::string::npos);
  EXPECT_NE(json.out.find(R"("input":")" + short_of + R"(")"), std::string::npos);
  // The dependencies stand on the reference's lines.
  EXPECT_NE(json.out.find(R"({"left":["E"],"right":["A"],"line":5,"preserved":false)"),
            std::string::npos);

  const auto no_reference = run_process(kExplain, {"--reference", missing_, exact});
  EXPECT_EQ(no_reference.status, 2);
  EXPECT_EQ(no_reference.out, "");
  EXPECT_EQ(no_reference.err.rfind("fdexplain: cannot open reference file '" + missing_ + "': ", 0),
            0U);
}

}  // namespace
}  // namespace fdp::testing
