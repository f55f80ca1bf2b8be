// fdexplain as a process: the report on standard output, the statuses 0, 1
// and 2, the same verdict as fdpreserve, and the warnings on standard error,
// which change neither.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "example_inputs.h"
#include "process.h"

namespace fdp::testing {
namespace {

namespace fs = std::filesystem;

const std::string kExplain = FDP_FDEXPLAIN;
const std::string kUsage =
    "usage: fdexplain [--trace | --repair | --summary] [--normal-forms] [--json] "
    "[--no-warnings] [--reference REF] [--tableau FILE] INPUT...\n";

TEST(FdexplainCli, StatusTellsWhetherSomethingIsLost) {
  const TempDir dir;
  const std::string preserved = dir.path("preserved.txt");
  const std::string lost = dir.path("lost.txt");
  write_file(preserved, "A,B\nB,C\n\nA->B\nB->C\nC->A\n");
  write_file(lost, "A,C\nB,C\n\nA->B\nB->C\n");

  const auto ok = run_process(kExplain, {preserved});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out,
            "preserved\tA->B\npreserved\tB->C\npreserved\tC->A\n\n3 preserved, 0 lost\n"
            "join: lossless\tcomponent 1 (A,B)\nFuggosegorzo\n");
  EXPECT_EQ(ok.err, "");

  const auto bad = run_process(kExplain, {"--trace", lost});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out,
            "lost\tA->B\tmissing: B\treached: A,C\n"
            "\tpass 1: component 1 (A,C) added C\n"
            "preserved\tB->C\n"
            "\tpass 1: component 2 (B,C) added C\n"
            "\n1 preserved, 1 lost\n"
            "join: lossy\n"
            "\trow\tA\tC\tB\n"
            "\t1\ta\ta\tb1\n"
            "\t2\tb2\ta\ta\n"
            "\tjoined\ta\ta\ta\n"
            "Nem fuggosegorzo\n");

  // --trace may also follow the input.
  EXPECT_EQ(run_process(kExplain, {lost, "--trace"}).out, bad.out);
}

TEST(FdexplainCli, StatusIsAboutPreservationOnly) {
  const TempDir dir;
  const std::string preserved_lossy = dir.path("preserved_lossy.txt");
  const std::string lost_lossless = dir.path("lost_lossless.txt");
  write_file(preserved_lossy, "A,B\nC,D\n\nA->B\n");
  write_file(lost_lossless, "A,B\nA,C\n\nA->B\nB->C\n");

  const auto lossy = run_process(kExplain, {preserved_lossy});
  EXPECT_EQ(lossy.status, 0);
  EXPECT_NE(lossy.out.find("\njoin: lossy\n"), std::string::npos);
  const auto lossless = run_process(kExplain, {lost_lossless});
  EXPECT_EQ(lossless.status, 1);
  EXPECT_NE(lossless.out.find("\njoin: lossless\tcomponent 1 (A,B)\n"), std::string::npos);
}

TEST(FdexplainCli, TroubleIsStatusTwo) {
  const TempDir dir;
  fs::create_directory(dir.path("folder"));
  for (const std::string& input : {dir.path("missing.txt").string(), dir.path("folder").string()}) {
    SCOPED_TRACE(input);
    const auto run = run_process(kExplain, {input});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "Sorry, cannot find the specified file\n");
  }

  const std::string input = dir.path("in.txt");
  write_file(input, "A,B\n\nA->B\n");
  const auto full = run_process(kExplain, {input}, "/dev/full");
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.err, "fdexplain: cannot write the report: No space left on device\n");

  // Each misuse names its reason on the line before the usage line.
  const std::vector<std::pair<std::vector<std::string>, std::string>> misuses = {
      {{}, "no INPUT given"},
      {{"--trace"}, "no INPUT given"},
      {{"--no-warnings"}, "no INPUT given"},
      {{"--verbose", input}, "unknown option '--verbose'"},
      {{"--help", input}, "--help stands alone"},
      {{input, "-h"}, "-h stands alone"},
      {{"--repair", "--trace", input},
       "--trace and --repair do not combine: --repair writes no report to trace"},
      {{"--trace", input, "--repair"},
       "--trace and --repair do not combine: --repair writes no report to trace"},
      {{"--repair", input, input}, "--repair takes one INPUT, not 2"},
      {{"--summary", "--json", input},
       "--summary and --json do not combine: --summary writes one line per INPUT and nothing "
       "else"},
      {{"--summary", "--trace", input},
       "--summary and --trace do not combine: --summary writes one line per INPUT and nothing "
       "else"},
      {{input, "--reference"}, "--reference needs a file: --reference REF"}};
  for (const auto& [args, reason] : misuses) {
    SCOPED_TRACE(reason);
    const auto run = run_process(kExplain, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "fdexplain: " + reason + "\n" + kUsage);
  }
}

// A padded name, a second arrow and the name it makes, which no component
// holds: the warnings name the path as given, and only standard error differs.
TEST(FdexplainCli, WarningsOnStandardErrorChangeNothingElse) {
  const TempDir dir;
  const std::string input = dir.path("typos.txt");
  write_file(input, "A, B\nB,C\n\nA->B\nB->C->D\n");
  const std::string warnings =
      input + ":1: warning: name ' B' begins with a space, so it is not the name 'B' on line 2\n" +
      input +
      ":5: warning: right side holds '->': only the first '->' divides a line, so 'C->D' is one "
      "name here\n" +
      input +
      ":5: warning: 'C->D' on the right side is in no component and not on the left side, so "
      "this dependency can only be lost\n";
  for (const bool trace : {false, true}) {
    SCOPED_TRACE(trace ? "--trace" : "no trace");
    std::vector<std::string> args{input};
    if (trace) {
      args.emplace_back("--trace");
    }
    const auto warned = run_process(kExplain, args);
    EXPECT_EQ(warned.err, warnings);
    EXPECT_EQ(warned.status, 1);
    std::vector<std::string> before = args;
    before.insert(before.begin(), "--no-warnings");
    std::vector<std::string> after = args;
    after.emplace_back("--no-warnings");
    for (const auto& quiet : {before, after}) {
      const auto silent = run_process(kExplain, quiet);
      EXPECT_EQ(silent.err, "");
      EXPECT_EQ(silent.out, warned.out);
      EXPECT_EQ(silent.status, warned.status);
    }
  }

  // fdpreserve says nothing new on the same input.
  const auto preserve = run_process(FDP_FDPRESERVE, {input, dir.path("out.txt")});
  EXPECT_EQ(preserve.status, 0);
  EXPECT_EQ(preserve.out, "");
  EXPECT_EQ(preserve.err, "");

  // A report that cannot be written is trouble after the warnings.
  const auto full = run_process(kExplain, {input}, "/dev/full");
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.err, warnings + "fdexplain: cannot write the report: No space left on device\n");
}

// Without a blank line there is nothing to check: status 0 with the warning.
TEST(FdexplainCli, NoBlankLineWarnsAndStaysPreserved) {
  const TempDir dir;
  const std::string input = dir.path("one_block.txt");
  write_file(input, "A,B\nA->B\n");
  const auto run = run_process(kExplain, {input});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "\n0 preserved, 0 lost\njoin: lossy\n"
            "\trow\tA\tB\tA->B\n\t1\ta\ta\tb1\n\t2\tb2\tb3\ta\n\tjoined\ta\ta\ta\n"
            "Fuggosegorzo\n");
  EXPECT_EQ(run.err,
            input +
                ":2: warning: component line holds '->': probably a dependency written before the "
                "blank line; here it is a component, and '->' is part of a name\n" +
                input +
                ":2: warning: no blank line ends the components: every line is a component, so "
                "there are no dependencies and the verdict is Fuggosegorzo\n");
}

TEST(FdexplainCli, HelpAndVersion) {
  for (const char* option : {"--help", "-h"}) {
    const auto help = run_process(kExplain, {option});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(kUsage, 0), 0U);
  }
  const auto version = run_process(kExplain, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("fdexplain ", 0), 0U);
}

// --repair writes an input file that fdpreserve judges preserving: status 1
// when it added components, 0 (and the input's own echo) when none were
// needed; a user pipes it straight on.
TEST(FdexplainCli, RepairWritesAnInputThatPreserves) {
  const TempDir dir;
  const std::string lost = dir.path("lost.txt");
  const std::string preserved = dir.path("preserved.txt");
  write_file(lost, "A,C\r\nB,C\r\n\r\nA->B\r\nB->C\r\n");
  write_file(preserved, "\nA,B\nB,C\n\n\nA->B\nB->C\n");

  const auto fixed = run_process(kExplain, {"--repair", lost});
  EXPECT_EQ(fixed.status, 1);
  EXPECT_EQ(fixed.out, "A,C\nB,C\nA,B\n\nA->B\nB->C\n");
  EXPECT_EQ(fixed.err, "");
  const auto same = run_process(kExplain, {preserved, "--repair"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "A,B\nB,C\n\nA->B\nB->C\n");

  const std::string fixed_path = dir.path("fixed.txt");
  const std::string out = dir.path("out.txt");
  ASSERT_EQ(run_process(kExplain, {"--repair", lost}, fixed_path).status, 1);
  ASSERT_EQ(run_process(FDP_FDPRESERVE, {fixed_path, out}).status, 0);
  EXPECT_EQ(read_file(out), "A,C\nB,C\nA,B\n\nA->B\nB->C\n\nFuggosegorzo\n");

  const auto missing = run_process(kExplain, {"--repair", dir.path("missing.txt")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "Sorry, cannot find the specified file\n");
}

// With --normal-forms the repair also adds a key of R when its join would be
// lossy, and notes on standard error what each added component is for; the
// repaired input stays plain. Without the option nothing of it shows.
TEST(FdexplainCli, RepairWithTheKeysNotesWhatEachComponentIsFor) {
  const TempDir dir;
  const std::string lost = dir.path("chain_lost.txt");
  write_file(lost, "A,B\nB,C\nC,D\n\nA->D\n");
  const auto fixed = run_process(kExplain, {"--repair", "--normal-forms", lost});
  EXPECT_EQ(fixed.status, 1);
  EXPECT_EQ(fixed.out, "A,B\nB,C\nC,D\nA,D\nA,B,C\n\nA->D\n");
  EXPECT_EQ(fixed.err, lost + ": note: added component 4 (A,D) restores dependency 1 (A->D)\n" +
                           lost + ": note: added component 5 (A,B,C) holds a key of R, so the " +
                           "join is lossless\n");
  const auto json = run_process(kExplain, {"--json", "--normal-forms", "--repair", lost});
  EXPECT_NE(json.out.find(R"("repair":{"added":[["A","D"],["A","B","C"]],"components":[)"
                          R"({"names":["A","D"],"restores":[1],"for_join":false},)"
                          R"({"names":["A","B","C"],"restores":[],"for_join":true}]})"),
            std::string::npos)
      << json.out;
  const std::string lossy = dir.path("lossy.txt");
  write_file(lossy, "A,B\nC,D\n\nA->B\n");
  const auto keyed = run_process(kExplain, {"--repair", "--normal-forms", lossy});
  EXPECT_EQ(keyed.status, 1);
  EXPECT_EQ(keyed.out, "A,B\nC,D\nA,C,D\n\nA->B\n");
  const auto plain = run_process(kExplain, {"--repair", lossy});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, "A,B\nC,D\n\nA->B\n");
  EXPECT_EQ(plain.err, "");
}

// --json writes one document with the same statuses; the warnings are one of
// its fields and still go to standard error.
TEST(FdexplainCli, JsonHoldsTheReportAndTheWarnings) {
  const TempDir dir;
  const std::string input = dir.path("padded.txt");
  write_file(input, "A, B\n\nA->B\n");
  const auto run = run_process(kExplain, {"--json", input});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind(R"({"format":"fdexplain","version":1,"components":[["A"," B"]],)", 0),
            0U);
  EXPECT_NE(run.out.find(R"("warnings":[{"line":1,"last_line":1,"kind":"padded-name",)"),
            std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.size() - 31), R"(,"verdict":"Nem fuggosegorzo"})"
                                                 "\n");
  EXPECT_NE(run.err, "");
  const auto quiet = run_process(kExplain, {input, "--no-warnings", "--json"});
  EXPECT_EQ(quiet.status, 1);
  EXPECT_NE(quiet.out.find(R"("warnings":[],)"), std::string::npos);
  EXPECT_EQ(quiet.err, "");
  const auto fixed = run_process(kExplain, {"--json", "--repair", input});
  EXPECT_NE(fixed.out.find(R"("repair":{"added":[["A","B"]]})"), std::string::npos);
}

// On every example the verdict line and the status agree with fdpreserve.
TEST(FdexplainCli, AgreesWithFdpreserveOnTheExamples) {
  const auto inputs = example_inputs();
  EXPECT_GE(inputs.size(), 5U);
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    const auto run = run_to_file(FDP_FDPRESERVE, input);
    ASSERT_EQ(run.status, 0);
    const std::string& report = run.out;
    const std::string verdict = report.substr(report.rfind('\n', report.size() - 2) + 1);
    const auto explained = run_process(kExplain, {input.string()});
    ASSERT_GE(explained.out.size(), verdict.size());
    EXPECT_EQ(explained.out.substr(explained.out.size() - verdict.size()), verdict);
    EXPECT_EQ(explained.status, verdict == "Fuggosegorzo\n" ? 0 : 1);
    EXPECT_EQ(explained.err, "");  // no example warns
  }
}

// The tableau lines of a report: those after the join line, before the
// verdict.
std::string tableau_lines(const std::string& report) {
  const std::size_t join = report.find("\njoin: ");
  const std::size_t start = report.find('\n', join + 1) + 1;
  const std::size_t verdict = report.rfind('\n', report.size() - 2) + 1;
  return report.substr(start, verdict - start);
}

// --tableau FILE writes the table the report shows, on every example; a
// lossless join's too, which the report does not show; and trouble with the
// file is status 2 after the report.
TEST(FdexplainCli, TableauFileHoldsTheReportsTable) {
  const TempDir dir;
  const std::string table = dir.path("table.tsv");
  for (const fs::path& input : example_inputs()) {
    SCOPED_TRACE(input.string());
    const auto plain = run_process(kExplain, {input.string()});
    const auto with_file = run_process(kExplain, {"--tableau", table, input.string()});
    EXPECT_EQ(with_file.status, plain.status);
    EXPECT_EQ(with_file.out, plain.out);
    if (plain.out.find("\njoin: lossy\n") != std::string::npos) {
      EXPECT_EQ(read_file(table), tableau_lines(plain.out));
    }
  }
  const std::string lossless = dir.path("lossless.txt");
  write_file(lossless, "A,B\nB,C\n\nB->C\n");
  const auto run = run_process(kExplain, {lossless, "--tableau", table});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_file(table), "\trow\tA\tB\tC\n\t1\ta\ta\ta\n\t2\tb1\ta\ta\n");

  const std::string nowhere = dir.path("no/such/t.tsv");
  const auto missing = run_process(kExplain, {"--tableau", nowhere, lossless});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, run.out);
  EXPECT_EQ(missing.err,
            "fdexplain: cannot open tableau file '" + nowhere + "': No such file or directory\n");
  const auto same = run_process(kExplain, {"--tableau", lossless, lossless});
  EXPECT_EQ(same.status, 2);
  EXPECT_EQ(read_file(lossless), "A,B\nB,C\n\nB->C\n");
  EXPECT_EQ(run_process(kExplain, {lossless, "--tableau"}).status, 2);
}

// Past 50 rows the report gives the tableau's size in one line and the file
// holds it whole.
TEST(FdexplainCli, LargeTableauGoesToTheFile) {
  const TempDir dir;
  std::ostringstream text;
  for (int i = 0; i < 60; ++i) {
    text << 'a' << i << ",a" << i + 1 << '\n';
  }
  text << "\na1->a2\n";  // row 1 comes to agree with row 2 on a2
  const std::string input = dir.path("path.txt");
  write_file(input, text.str());
  const std::string table = dir.path("table.tsv");
  const auto run = run_process(kExplain, {"--tableau", table, input});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\njoin: lossy\n\ttableau of 60 rows and 61 columns, too large to show: "
                         "--tableau FILE writes it whole\nFuggosegorzo\n"),
            std::string::npos);
  const std::string written = read_file(table);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 62);
  EXPECT_EQ(written.substr(0, 14), "\trow\ta0\ta1\ta2\t");
  EXPECT_NE(written.find("\n\t1\ta\ta\ta\tb1\tb2\t"), std::string::npos);
}

}  // namespace
}  // namespace fdp::testing
