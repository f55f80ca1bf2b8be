#pragma once

// The final tableau of the join as text: what fdexplain's report writes
// under "join: lossy" when the tableau is shown whole, and what
// `fdexplain --tableau FILE` writes to FILE at any size, lossless or lossy.
//
//   <TAB>row<TAB>A<TAB>C<TAB>B
//   <TAB>1<TAB>a<TAB>a<TAB>b1
//   <TAB>2<TAB>b2<TAB>a<TAB>a
//   <TAB>joined<TAB>a<TAB>a<TAB>a
//
// A header line with "row" and the column names (those of R first, each
// part in input order), a line per row with its number (from 1) and a symbol
// per column, and for a lossy join the line "joined" with a symbol under
// each name of R only. The distinguished symbol is "a", the others b1, b2,
// ... in reading order. A lossless join has no "joined" line: one of its
// rows is that row.
//
// Cost: O(rows times columns) to write, from the compact form one row at a
// time (core/tableau/compact_tableau.h), so memory stays that of the result.

#include <ostream>

#include "core/join/join_result.h"
#include "core/report/text_sink.h"
#include "core/store/dependence.h"

namespace fdp {

// Writes the final tableau of `join`: from join.compact when it is there,
// else from join.tableau, which must then hold its symbols.
void write_tableau_text(TextSink& out, const Dependence& store, const JoinResult& join);

// The same, on a stream.
void write_tableau_text(std::ostream& stream, const Dependence& store, const JoinResult& join);

}  // namespace fdp
