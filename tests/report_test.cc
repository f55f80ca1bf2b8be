// Whole output texts for whole input texts: the reading phases, the echo and
// the verdict line together, so a lost empty line or comma shows.

#include <gtest/gtest.h>

#include <sstream>

#include "core/input/input_reader.h"
#include "core/report/echo.h"
#include "core/store/dependence.h"

namespace fdp {
namespace {

// Runs the whole pipeline on one text. A fresh Dependence store is filled by read_input and then
// written by write_report, so each call starts from an empty store and returns the complete output
// text.
std::string report_of(const std::string& input) {
  std::istringstream in(input);
  Dependence store;
  read_input(in, store);
  std::ostringstream out;
  write_report(out, store);
  return out.str();
}

// One row of the table below; name only labels a failure through SCOPED_TRACE.
struct ReportCase {
  const char* name;
  std::string input;
  std::string output;
};

TEST(Report, WholeOutputForWholeInput) {
  // Blank lines, CR LF ends and a missing last line feed must all give this same text: the
  // component lines, one empty line, the dependence lines, one empty line, then the verdict.
  const std::string cycle_out = "A,B\nB,C\n\nA->B\nB->C\nC->A\n\nFuggosegorzo\n";
  // Only a CR right before a line feed is dropped, and a lone CR stays part of a name. A
  // dependence line without an arrow echoes with an empty right side, so "A,B" comes out as
  // "A,B->".
  const ReportCase cases[] = {
      {"classic", "A,B\nB,C\n\nA->B\nB->C\nC->A\n", cycle_out},
      {"blank lines everywhere", "\n\nA,B\nB,C\n\n\n\nA->B\n\nB->C\n\n\nC->A\n\n", cycle_out},
      {"CR LF line ends", "A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\nC->A\r\n", cycle_out},
      {"last line without line feed", "A,B\nB,C\n\nA->B\nB->C\nC->A", cycle_out},
      {"lost", "A,C\nB,C\n\nA->B\nB->C\n", "A,C\nB,C\n\nA->B\nB->C\n\nNem fuggosegorzo\n"},
      {"empty input", "", "\n\nFuggosegorzo\n"},
      {"blank lines only", "\n\n\n", "\n\nFuggosegorzo\n"},
      {"components only", "A,B\nB,C", "A,B\nB,C\n\n\nFuggosegorzo\n"},
      {"components then blanks", "A,B\n\n\n", "A,B\n\n\nFuggosegorzo\n"},
      {"a line of spaces is a component", "A,B\n  \n\nA->B\n", "A,B\n  \n\nA->B\n\nFuggosegorzo\n"},
      {"names echo as read", "A,\nA,,B\nA, B\n\n->B\nA->B->C\n",
       "A,\nA,,B\nA, B\n\n->B\nA->B->C\n\nNem fuggosegorzo\n"},
      {"no arrow shows the arrow", "A,B\n\nA,B\n", "A,B\n\nA,B->\n\nNem fuggosegorzo\n"},
      {"lone CR stays in the name", "A\rB\n\nA\rB->A\rB\r",
       "A\rB\n\nA\rB->A\rB\r\n\nNem fuggosegorzo\n"},
      {"CR LF blank separator", "A,B\r\n\r\nA->B\r\n", "A,B\n\nA->B\n\nFuggosegorzo\n"},
      {"bytes kept", std::string("\xff,\0\n\n\xff->\0\n", 10),
       std::string("\xff,\0\n\n\xff->\0\n\nFuggosegorzo\n", 24)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(report_of(c.input), c.output);
  }
}

// 200000 bytes per name goes far beyond a read chunk, and the CR LF on the last line still comes
// out as a plain line feed.
TEST(Report, LinesLongerThanAReadChunk) {
  const std::string left(200000, 'x');
  const std::string input = "a," + left + "\n\n" + left + "->a\r\n";
  EXPECT_EQ(report_of(input), "a," + left + "\n\n" + left + "->a\n\nFuggosegorzo\n");
}

// Reading and writing go in blocks that start small and grow: lines of
// uneven length fall across every block boundary on the way in and out.
TEST(Report, ManyLinesAcrossGrowingBlocks) {
  std::string components;
  std::string dependences;
  // Name lengths vary with i % 7, so the lines are of uneven length; for i = 9, a is "n9xx" and b
  // is "n10".
  for (std::size_t i = 0; i < 30000; ++i) {
    std::string a = "n";
    a.append(std::to_string(i)).append(i % 7, 'x');
    std::string b = "n";
    b.append(std::to_string(i + 1));
    components.append(a).append(",").append(b).append("\n");
    dependences.append(a).append("->").append(b).append("\n");
  }
  const std::string expected = components + "\n" + dependences + "\nFuggosegorzo\n";
  EXPECT_EQ(report_of(components + "\n" + dependences), expected);
  std::string crlf;
  // Turning every line feed into CR LF must give the same expected output, which is written with
  // plain line feeds.
  for (const char byte : components + "\n" + dependences) {
    crlf += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  }
  EXPECT_EQ(report_of(crlf), expected);
}

// A list is written with commas between its names, so an empty name leaves nothing between commas:
// {"A", "", "B"} gives "A,,B" and {""} gives nothing. Lists and pairs in vectors each end with a
// line feed.
TEST(Report, OperatorsWriteTheEchoSyntax) {
  std::ostringstream out;
  out << AttributeList{"A", "", "B"} << '|' << AttributeList{""} << '|' << AttributeList{"A", ""}
      << '\n'
      << std::vector<AttributeList>{{"A", "B"}, {"C"}}
      << std::vector<DependencePair>{{{"A"}, {"B", "C"}}, {{""}, {""}}};
  EXPECT_EQ(out.str(), "A,,B||A,\nA,B\nC\nA->B,C\n->\n");
}

}  // namespace
}  // namespace fdp
