// fdexplain's text report as whole texts, with and without the trace.

#include "core/report/text_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/input/input_reader.h"

namespace fdp {
namespace {

struct Explained {
  std::string text;
  ExplainCounts counts;
};

Explained explain(const std::string& input, bool trace) {
  std::istringstream in(input);
  Dependence store;
  read_input(in, store);
  std::ostringstream out;
  const Explanation result = explain(store, {trace});
  write_text_report(out, store, result);
  return {out.str(), result.counts};
}

TEST(Explain, EveryDependenceIsDecidedAndLostOnesShowWhatWasReached) {
  // A->B holds only through C->A,D, which is lost itself: D lies in no
  // component. A,A->B,B asks for a second B that no component holds.
  const auto report = explain("A,C\nB,C\n\nA->B\nB->C\nC->A,D\nA,A->B,B\n", false);
  EXPECT_EQ(report.text,
            "preserved\tA->B\n"
            "preserved\tB->C\n"
            "lost\tC->A,D\tmissing: D\treached: A,C,B\n"
            "lost\tA,A->B,B\tmissing: B\treached: A,A,C,B\n"
            "\n"
            "2 preserved, 2 lost\n"
            "join: lossless\tcomponent 1 (A,C)\n"
            "Nem fuggosegorzo\n");
  EXPECT_EQ(report.counts.preserved, 2U);
  EXPECT_EQ(report.counts.lost, 2U);
}

TEST(Explain, TraceShowsPassComponentAndAddedNames) {
  const auto report = explain("A,B\nB,C\n\nA->B\nB->C\nC->A\nA,B->A\n", true);
  EXPECT_EQ(report.text,
            "preserved\tA->B\n"
            "\tpass 1: component 1 (A,B) added B\n"
            "preserved\tB->C\n"
            "\tpass 1: component 1 (A,B) added A\n"
            "\tpass 1: component 2 (B,C) added C\n"
            "preserved\tC->A\n"
            "\tpass 1: component 2 (B,C) added B\n"
            "\tpass 2: component 1 (A,B) added A\n"
            "preserved\tA,B->A\n"
            "\n"
            "4 preserved, 0 lost\n"
            "join: lossless\tcomponent 1 (A,B)\n"
            "\tB->C: rows 1 and 2 agree on C\n"
            "Fuggosegorzo\n");
}

TEST(Explain, InputsWithoutDependencesArePreserved) {
  // Without components no row can complete: the join is lossy, with a
  // tableau of no rows and no columns.
  for (const char* input : {"", "\n\n"}) {
    SCOPED_TRACE(input);
    EXPECT_EQ(explain(input, true).text,
              "\n0 preserved, 0 lost\njoin: lossy\n\trow\n\tjoined\nFuggosegorzo\n");
  }
  for (const char* input : {"A,B\n", "A,B\n\n\n"}) {
    SCOPED_TRACE(input);
    EXPECT_EQ(explain(input, true).text,
              "\n0 preserved, 0 lost\njoin: lossless\tcomponent 1 (A,B)\nFuggosegorzo\n");
  }
}

TEST(Explain, NamesAreWrittenAsTheEchoWritesThem) {
  // The empty name, a name with a space and a line without "->".
  const auto report = explain(",B\n\n->B\nA, B\n", false);
  EXPECT_EQ(report.text,
            "preserved\t->B\n"
            "lost\tA, B->\tmissing: \treached: A, B\n"
            "\n"
            "1 preserved, 1 lost\n"
            "join: lossless\tcomponent 1 (,B)\n"
            "Nem fuggosegorzo\n");
}

TEST(Explain, LossyJoinShowsTheTableauAndWithTheTraceTheSteps) {
  // E and F occur only in dependences, so their columns follow R's. Rows 1
  // and 2 agree on A, hence on E (b3), hence on F (b4); row 3 shares nothing.
  const std::string input = "A,B\nA,C\nD\n\nA->E\nE->F\n";
  const std::string head =
      "lost\tA->E\tmissing: E\treached: A\n"
      "lost\tE->F\tmissing: F\treached: E\n"
      "\n"
      "0 preserved, 2 lost\n"
      "join: lossy\n";
  const std::string tableau =
      "\trow\tA\tB\tC\tD\tE\tF\n"
      "\t1\ta\ta\tb1\tb2\tb3\tb4\n"
      "\t2\ta\tb5\ta\tb6\tb3\tb4\n"
      "\t3\tb7\tb8\tb9\ta\tb10\tb11\n"
      "\tjoined\ta\ta\ta\ta\n"
      "Nem fuggosegorzo\n";
  EXPECT_EQ(explain(input, false).text, head + tableau);
  const std::string steps =
      "\tA->E: rows 1 and 2 agree on E\n"
      "\tE->F: rows 1 and 2 agree on F\n";
  // The trace of Z adds nothing here: no component adds a name.
  EXPECT_EQ(explain(input, true).text, head + steps + tableau);
}

TEST(Explain, LosslessJoinNamesTheComponentAsTheEchoWritesIt) {
  // Repeats count for preservation, so A,A->C is lost (no component holds
  // two A with C); for the join A,A is one attribute. Row 2 is all of R from
  // the start, row 1 only after A,A->C: the first complete row is named, as
  // the echo writes it, repeat and empty name included.
  const auto report = explain("A,A,\n,A,C\n\nA,A->C\n", true);
  EXPECT_EQ(report.text,
            "lost\tA,A->C\tmissing: C\treached: A,A\n"
            "\n"
            "0 preserved, 1 lost\n"
            "join: lossless\tcomponent 1 (A,A,)\n"
            "\tA,A->C: rows 1 and 2 agree on C\n"
            "Nem fuggosegorzo\n");
}

}  // namespace
}  // namespace fdp
