#pragma once

// fdexplain's text report of an Explanation: every dependence in input order,
// then a count, the join and the verdict, which is always the last line.
//
//   preserved<TAB>A->B
//   lost<TAB>A->D<TAB>missing: D<TAB>reached: A,B,C
//
//   1 preserved, 1 lost
//   join: lossless<TAB>component 1 (A,B)
//   Nem fuggosegorzo
//
// Dependences and name lists are written as the echo writes them, so they can
// be pasted back into an input file; the names of a list stand in the order of
// their first appearance in the input, repeats kept. With the trace, each
// dependence is followed by one line per step that grew Z, in the order the
// test takes:
//
//   <TAB>pass 1: component 2 (B,C) added B
//
// Components are numbered from 1 in input order. The steps stop once the
// right side lies within Z.
//
// The join line is "join: lossless" with the first component whose row the
// chase made distinguished in all of R, written as the echo writes it, or
// "join: lossy". With the trace, the chase's steps follow it, one line each,
// in the order taken; rows are numbered like components, and the names that
// the two rows came to agree on stand in input order, each once:
//
//   <TAB>B->C: rows 1 and 2 agree on C
//
// For a lossy join the final tableau follows (after the steps) when it has
// at most kShownRows rows and kShownColumns columns (50 each, see
// core/tableau/compact_tableau.h); a larger one gets the one line
//
//   <TAB>tableau of 10000 rows and 10001 columns, too large to show: --tableau FILE writes it whole
//
// instead (core/report/tableau_text.h writes the table). The table is a
// header line with "row" and the column names, those of R first (each part
// in input order), a line per row with its number and a symbol per column,
// and the line "joined" with the row that the projections on the components
// join to and the tableau lacks, a symbol under each name of R only. Fields
// are separated by a tab. The distinguished symbol is "a"; the others are
// b1, b2, ..., numbered in reading order (row by row, left to right), one
// per class of symbols the chase made one:
//
//   <TAB>row<TAB>A<TAB>C<TAB>B
//   <TAB>1<TAB>a<TAB>a<TAB>b1
//   <TAB>2<TAB>b2<TAB>a<TAB>a
//   <TAB>joined<TAB>a<TAB>a<TAB>a

#include <ostream>
#include <vector>

#include "core/explain/explanation.h"
#include "core/report/text_sink.h"
#include "core/store/dependence.h"

namespace fdp {

// Writes the report of `result`, which was computed for `store`.
void write_text_report(std::ostream& stream, const Dependence& store, const Explanation& result);

// The report in its two parts, which write_text_report writes one after the
// other: the dependences' lines (with their steps when traced), then the
// rest, from the empty line to the verdict.
void write_dependence_lines(std::ostream& stream, const Dependence& store,
                            const Explanation& result);
void write_report_end(std::ostream& stream, const Dependence& store, const Explanation& result);

// The count line ("1 preserved, 1 lost") and the join's first line, each
// with its line end, as the report writes them.
void write_count_line(TextSink& out, const ExplainCounts& counts);
void write_join_line(TextSink& out, const Dependence& store, const JoinResult& join);

// Writes the trace lines of one dependence, `steps`, exactly as the report
// with the trace writes them under that dependence's line.
void write_trace_steps(std::ostream& stream, const Dependence& store,
                       const std::vector<Growth>& steps);

}  // namespace fdp
