// fdexplain's warnings as the exact text written to standard error: one small
// input per warning and per combination that matters, and clean inputs that
// must give none. Each input's store, echo and report are the same whether the
// lines were recorded or not.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/explain/explanation.h"
#include "core/input/input_reader.h"
#include "core/report/echo.h"
#include "core/report/text_report.h"
#include "core/report/text_warnings.h"

namespace fdp {
namespace {

// One lint case: a name for the trace, the raw input as a std::string so embedded bytes and
// lengths are kept, and the expected warnings in the order written, each ending in a newline; an
// empty string marks a clean input.
struct LintCase {
  const char* name;
  std::string input;
  std::string warnings;  // without the "in.txt:" before each line
};

// "in.txt:" before each line of `lines`.
std::string in_file(const std::string& lines) {
  std::string text;
  std::istringstream in(lines);
  // Every line comes out ending in a newline, the last one too even without a final newline in
  // `lines`, and an empty string gives an empty string.
  for (std::string line; std::getline(in, line);) {
    text += "in.txt:" + line + '\n';
  }
  return text;
}

// The three outputs of one run: stderr warnings, echo and text report, compared across runs with
// and without recorded lines.
struct Faces {
  std::string warnings;
  std::string echo;
  std::string report;
};

// Reads the input, explains it and renders all three outputs; with_lines decides whether
// read_input records the input's lines and whether explain is given them.
Faces run(const std::string& input, bool with_lines) {
  std::istringstream in(input);
  Dependence store;
  InputLines lines;
  // Every case here, even one the lints flag, must be accepted by read_input.
  EXPECT_TRUE(read_input(in, store, with_lines ? &lines : nullptr));
  const Explanation result = explain(store, {true}, with_lines ? &lines : nullptr);
  std::ostringstream warnings;
  // "in.txt" is the file name written before each warning, the same prefix in_file puts before
  // each expected line.
  write_text_warnings(warnings, "in.txt", result);
  std::ostringstream echo;
  write_echo(echo, store);
  std::ostringstream report;
  write_text_report(report, store, result);
  return {warnings.str(), echo.str(), report.str()};
}

const std::string kArrow =
    ": probably a dependency written before the blank line; here it is a component, and '->' "
    "is part of a name";
const std::string kArrows =
    ": probably dependencies written before the blank line; here they are components, and '->' "
    "is part of a name";
const std::string kNoBlank =
    ": warning: no blank line ends the components: every line is a component, so there are no "
    "dependencies and the verdict is Fuggosegorzo\n";
const std::string kSpacesComponent =
    ": warning: line holds only spaces or tabs, which is not blank here: it is a component, and "
    "the components go on\n";
const std::string kSpacesDependency =
    ": warning: line holds only spaces or tabs, which is not blank here: it is read as a "
    "dependency whose right side is one empty name\n";
const std::string kNoArrow =
    ": warning: dependency line holds no '->': it reads as if it ended in '->', so its right "
    "side is one empty name\n";
const std::string kLost =
    " in no component and not on the left side, so this dependency can only be lost\n";

std::string empty_from(const std::string& cause) {
  return ": warning: empty name from " + cause + ": here it is a name like any other\n";
}

const std::vector<LintCase> kCases = {
    // A dependency before the blank line, alone, in runs, and with no blank
    // line at all.
    {"ArrowInComponent", "A,B\nB,C\nA->B\n\nB->C\n",
     "3: warning: component line holds '->'" + kArrow + "\n"},
    {"ArrowRunOfTwo", "A,B\nA->B\nB->A\n\nA->B\n",
     "2: warning: component line holds '->', and so does the next line" + kArrows + "\n"},
    {"ArrowRunsApart", "A->B\nA,B\nB->A\n\nA->B\n",
     "1: warning: component line holds '->'" + kArrow + "\n3: warning: component line holds '->'" +
         kArrow + "\n"},
    {"NoBlankLineAfterDependencies", "A,B\nB,C\nA->B\nB->C\nC->A\n",
     "3: warning: component line holds '->', and so do the next 2 lines" + kArrows + "\n5" +
         kNoBlank},
    {"NoBlankLine", "A,B\nB,C", "2" + kNoBlank},
    // Lines of spaces: in the components, as the meant separator, among the
    // dependencies.
    {"SpacesInComponents", "A,B\n  \nB,C\n\nA->B\n", "2" + kSpacesComponent},
    {"SpacesAsSeparator", "A,B\n \t\nA->B\n",
     "2" + kSpacesComponent + "3: warning: component line holds '->'" + kArrow + "\n3" + kNoBlank},
    {"SpacesAmongDependencies", "A,B\n\nA->B\n   \nB->A\n", "4" + kSpacesDependency},
    {"DependencyWithoutArrow", "A,B\n\nB,C\nA->B\n", "3" + kNoArrow},
    // Empty names, by where they come from.
    {"EmptyBetweenCommas", "A,,B\n\nA->B\n", "1" + empty_from("',,'")},
    {"EmptyAtLineEnds", ",A\nA,\n\nA->A\n",
     "1" + empty_from("a comma at the start of the line") + "2" +
         empty_from("a comma at the end of the line")},
    {"EmptyNextToArrow", "A\n\nA,->A\nA->,A\nA->A,\n",
     "3" + empty_from("a comma just before '->'") + "4" + empty_from("a comma just after '->'") +
         "5" + empty_from("a comma at the end of the line") +
         "5: warning: the same dependency as line 4: a repeat changes nothing, so one of the two "
         "can go\n"},
    {"EmptySides", "A\n\n->A\nA->\n->\n",
     "3" + empty_from("the empty left side of '->'") + "4" +
         empty_from("the empty right side of '->'") + "5" +
         empty_from("the empty left side of '->'")},
    {"EmptyWithoutArrow", "A,B\n\nA,\n",
     "3" + kNoArrow + "3" + empty_from("a comma at the end of the line")},
    // Names with spaces or tabs around them, counting leading blank lines.
    {"PaddedName", "\n\nA, B\nB\n\n\nA->B\n",
     "3: warning: name ' B' begins with a space, so it is not the name 'B' on line 4\n"},
    {"PaddedRightName", "A,B\n\nA->B\t\n",
     "3: warning: name 'B\\t' ends with a tab, so it is not the name 'B' on line 1\n"
     "3: warning: 'B\\t' on the right side is" +
         kLost},
    {"PaddedBothEnds", "A,B\n\n A ->B\n",
     "3: warning: name ' A ' begins with a space and ends with a space, so it is not the name 'A' "
     "on line 1\n"},
    {"PaddedCrLf", "A, B\r\nB\r\n\r\nA->B\r\n",
     "1: warning: name ' B' begins with a space, so it is not the name 'B' on line 2\n"},
    // A second arrow.
    {"ArrowInRightSide", "A,B\nB,C\n\nA->B->C\n",
     "4: warning: right side holds '->': only the first '->' divides a line, so 'B->C' is one "
     "name here\n4: warning: 'B->C' on the right side is" +
         kLost},
    // Repeats in a component, a left side, a right side.
    {"RepeatedNames", "A,B,A\n\nA,A,A->B\nA->B,B\n",
     "1: warning: 'A' stands twice in this component, and counts twice here\n"
     "3: warning: 'A' stands 3 times on the left side, and counts 3 times here\n"
     "4: warning: 'B' stands twice on the right side, and counts twice here\n"},
    // Right names no component holds: once per name, several on one line.
    {"RightNamesInNoComponent", "A,B\n\nA->C\nB->C\nC->C\nD->A\nA->D,E,F,G\n",
     "3: warning: 'C' on the right side is" + kLost +
         "7: warning: 'D', 'E', 'F' and 1 more on the right side are" + kLost},
    {"LinesCountBlankOnes", "\n\nA,B\n\n\nA->B\n\nB->A\n\n\n\nA->C\nB->D\n",
     "12: warning: 'C' on the right side is" + kLost + "13: warning: 'D' on the right side is" +
         kLost},
    {"LongOddName", "A\n\nA->" + std::string(50, 'x') + "\x01\n",
     "3: warning: '" + std::string(40, 'x') + "...' on the right side is" + kLost},
    {"ControlBytesShown", "A\n\nA->\x01\r\r\n",
     "3: warning: '\\x01\\r' on the right side is" + kLost},
    // Notation copied from a textbook or another editor.
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "A,B\nA,C\n\nA->C\n",
     "1: warning: the file begins with a byte-order mark (the bytes EF BB BF some editors write "
     "first), which is part of the first name here: it is not the name 'A' of the other lines\n"},
    {"RelationNotation", "R1(A,B)\nR2 = (B,C)\nR3 = (C)\n\nA->B\n",
     "1: warning: component line looks like a relation written with its name and parentheses: "
     "'R1(A' and 'B)' are names here; only the names belong on the line\n"
     "2: warning: component line looks like a relation written with its name and parentheses: "
     "'R2 = (B' and 'C)' are names here; only the names belong on the line\n"
     "3: warning: component line looks like a relation written with its name and parentheses: "
     "'R3 = (C)' is a name here; only the names belong on the line\n"
     "5: warning: 'B' on the right side is" +
         kLost},
    {"SetNotation", "R1 = {A,B}\n{B,C}\nR3 = A,C\n\nA,C->C\n",
     "1: warning: component line holds braces around its names: 'R1 = {A' and 'B}' are names "
     "here; only the names belong on the line\n"
     "2: warning: component line holds braces around its names: '{B' and 'C}' are names here; "
     "only the names belong on the line\n"
     "3: warning: component line holds '=': 'R3 = A' and 'C' are names here; only the names "
     "belong on the line\n"},
    {"OtherArrows", "A,B\nB,C\n\nA \xE2\x86\x92 B\nA=>B\n{A}->{B}\nB->{C}\n",
     "4" + kNoArrow +
         "4: warning: dependency line writes the arrow '\xE2\x86\x92', which divides nothing "
         "here: only '->' does, so 'A \xE2\x86\x92 B' is one name\n5" +
         kNoArrow +
         "5: warning: dependency line writes the arrow '=>', which divides nothing here: only "
         "'->' does, so 'A=>B' is one name\n"
         "6: warning: '{B}' on the right side is" +
         kLost +
         "6: warning: braces around a side of '->': '{A}' is a name here; write the names alone, "
         "as A,B->C\n"
         "7: warning: '{C}' on the right side is" +
         kLost +
         "7: warning: braces around a side of '->': '{C}' is a name here; write the names alone, "
         "as A,B->C\n"},
    // Spaces around '->' are told of as padded names; nothing more to add.
    {"SpacesAroundArrow", "A,B\n\nA -> B\n",
     "3: warning: name 'A ' ends with a space, so it is not the name 'A' on line 1\n"
     "3: warning: ' B' on the right side is" +
         kLost},
    {"JoinedNames", "A,B,C\n\nAB->C\nA->BC\n",
     "3: warning: 'AB' is one name, which no component holds, though each of its characters is a "
     "name here: to mean those, write 'A,B'\n"
     "4: warning: 'BC' on the right side is" +
         kLost +
         "4: warning: 'BC' is one name, which no component holds, though each of its characters "
         "is a name here: to mean those, write 'B,C'\n"},
    {"LeftNameInNoComponent", "customer_id,name\n\ncustmer_id->name\nX->name\nX->customer_id\n",
     "3: warning: 'custmer_id' on the left side is in no component and stands nowhere else in "
     "the input: a misspelt name?\n"},
    {"WholeRelationComponent", "A,B,C\nA,B\nB,C\n\nA->C\n",
     "1: warning: component holds every name of every other component: it is the whole "
     "relation, so every dependency on its names is preserved in it and the join is lossless, "
     "whatever the other components are\n"},
    // The same sides in another order are the same dependency; a name more
    // or less, or once more (repeats count), or moved across the arrow, is
    // another.
    {"RepeatedDependency", "A,B,C\n\nA,B->C\nB,A->C\nA->B,C\nA,B->C\nA,A,B->C\nA->B,C\nA,C->B\n",
     "4: warning: the same dependency as line 3: a repeat changes nothing, so one of the two can "
     "go\n"
     "6: warning: the same dependency as line 3: a repeat changes nothing, so one of the two can "
     "go\n"
     "7: warning: 'A' stands twice on the left side, and counts twice here\n"
     "8: warning: the same dependency as line 5: a repeat changes nothing, so one of the two can "
     "go\n"},
    // Sides too long to pack into a key are hashed, then compared name by name.
    {"RepeatedLongDependency",
     "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P\n\nA,B,C,D,E,F,G,H,I,J,K->L\nK,J,I,H,G,F,E,D,C,B,A->L\n"
     "A,B,C,D,E,F,G,H,I,J,K->M\nA,B,C,D,E,F,G,H,I,J,L->K\n",
     "4: warning: the same dependency as line 3: a repeat changes nothing, so one of the two can "
     "go\n"},
    // Clean inputs.
    {"Empty", "", ""},
    {"BlankLinesOnly", "\n\n\n", ""},
    {"ComponentsAndBlankLine", "A,B\n\n", ""},
    {"Clean", "A,B\nB,C\n\nA->B\nB->C\n", ""},
    {"CleanLost", "A,C\nB,C\n\nA->B\nB->C\n", ""},
    {"CleanWords",
     "student,course,grade\r\ncourse,teacher\r\n\r\n\r\nstudent,course->grade\r\n"
     "\r\ncourse->teacher\r\nteacher->course",
     ""},
    {"CleanInnerSpaces", "first name,last name\n\nfirst name->last name\n", ""},
    {"PaddedWithoutPlainName", "A, B\n\nA-> B\n", ""},
    {"NamesWithParentheses", "f(x),g(x)\ng(x),h\n\nf(x)->h\n", ""},
    {"WordsOfLetters", "AB,A\nAB,B\n\nA->AB\n", ""},
    {"OneComponent", "A,B,C\n\nA->B\n", ""},
};

TEST(Lint, WarningsAsWritten) {
  // Each case must match as a whole string, so an extra, missing or reordered warning fails;
  // LeftNameInNoComponent expects nothing for 'X', which is in no component either but stands on
  // three lines.
  for (const LintCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.input, true).warnings, in_file(c.warnings));
  }
}

TEST(Lint, RecordingLinesChangesNothingElse) {
  for (const LintCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case runs twice, once with recorded lines and once without.
    const Faces with = run(c.input, true);
    const Faces without = run(c.input, false);
    // Without recorded lines no warning text is written at all, even for cases that warn.
    EXPECT_EQ(without.warnings, "");
    // Echo and report must be equal byte for byte, so recording lines changes neither the store
    // that was read nor the explanation as written.
    EXPECT_EQ(with.echo, without.echo);
    EXPECT_EQ(with.report, without.report);
  }
}

}  // namespace
}  // namespace fdp
