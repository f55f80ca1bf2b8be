#pragma once

// fdexplain's report as one JSON document, for scripts: everything the text
// report says, as fields. Version 1; a field's meaning never changes, new
// fields may be added. man/fdexplain.1 describes every field.
//
//   {"format": "fdexplain", "version": 1,
//    "components": [NAMES, ...], "component_lines": [N, ...],
//    "dependencies": [{"left": NAMES, "right": NAMES, "line": N, "preserved": true}, ...
//                     {"left": ..., "right": ..., "line": N, "preserved": false,
//                      "missing": NAMES, "reached": NAMES}, ...],
//    "counts": {"preserved": N, "lost": N},
//    "join": {"lossless": true, "component": N}
//         or {"lossless": false, "tableau": {"columns": NAMES, "r_columns": N,
//             "rows": [[SYMBOL, ...], ...]}, "joined": [SYMBOL, ...]},
//    "warnings": [{"line": N, "last_line": N, "kind": KIND, "message": TEXT}, ...],
//    "verdict": "Fuggosegorzo" or "Nem fuggosegorzo"}
//
// With the trace, each dependence has "steps": [{"pass": N, "component": N,
// "added": NAMES}, ...] and the join has "steps": [{"dependency": N,
// "rows": [N, N], "agreed": NAMES}, ...]; with the repair, "repair":
// {"added": [NAMES, ...]} follows "warnings" (with the normal forms too,
// "components": [{"names": NAMES, "restores": [N, ...], "for_join": BOOL},
// ...], one per added component: the lost dependences it restores, and
// whether it holds a key of R for the join); with the normal forms,
// "normal_forms": {"components": [{"form": FORM, "keys": [NAMES, ...],
// "keys_complete": BOOL, "violation": null or {"left": NAMES, "right":
// [NAME]}}, ...], "relation": {"names": NAMES, "keys": [NAMES, ...],
// "keys_complete": BOOL}} follows "join" (core/normal/normal_forms_result.h
// says what each means; FORM is "BCNF", "3NF", "2NF", "1NF" or
// "undecided"). Components, rows and
// dependences are numbered from 1 in input order, as in the text report;
// SYMBOL is "a" or "b1", "b2", ... as there. "rows" is there only when the
// tableau is shown whole (shown_whole, core/tableau/compact_tableau.h).
//
// When the result holds the compact form of the final tableau
// (ExplainOptions::witness, as fdexplain --json asks) and the tableau is
// too large to show whole, "tableau" is there for a lossless join too,
// without "rows", and gains
//
//   "compact": {"distinguished": [[COLUMN, ...], ...],
//               "shared": [{"symbol": SYMBOL, "column": COLUMN, "rows": [N, ...]}, ...]}
//
// with a list per row of the columns (numbered from 1 in "columns") where it
// holds "a", and each symbol that two or more rows share, with its column
// and its rows, in order of number; every other cell holds a symbol of its
// own, numbered in reading order (core/tableau/compact_tableau.h).
//
// NAMES is an array of names, in the order the text report writes them. A
// name that is valid UTF-8 is a JSON string; any other is an object
// {"hex": "..."} holding its bytes as lower-case hexadecimal, two digits a
// byte, so that a reader gets every name's exact bytes back.
//
// Every string is encoded by nlohmann::json; the document's structure is
// streamed around them, each name encoded once, so that a report of
// millions of lists costs about what the text report does.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

#include "core/explain/explanation.h"
#include "core/grade/reference_fit.h"
#include "core/input/input_lines.h"
#include "core/store/dependence.h"

namespace fdp {

// Where a document's store came from. With `lines`, the document has
// "component_lines": [N, ...] after "components" and every dependence a
// "line": N after "right", each the line of the input it stood on (counted
// from 1, blank lines too). With `input`, for the documents of a run over
// several inputs (one a line, JSON Lines), it has "input": PATH after
// "version"; PATH is a string, or {"hex": ...} when it is not valid UTF-8,
// as a name is.
struct JsonSource {
  std::optional<std::string_view> input;
  // Where the store's lists stood; its lists must be those of the store.
  const InputLines* lines = nullptr;
  // Against a reference: "reference": {"path": PATH, "missing_names":
  // NAMES, "extra_names": NAMES} before "verdict".
  const ReferenceFit* reference = nullptr;
};

// Writes the document for `result`, which was computed for `store`.
void write_json_report(std::ostream& out, const Dependence& store, const Explanation& result,
                       const JsonSource* source = nullptr);

// Writes, in place of a document, {"format": "fdexplain", "version": 1,
// "input": PATH, "error": WHY} and a line end, for an input that gave no
// result.
void write_json_trouble(std::ostream& out, std::string_view input, std::string_view why);

// Writes the digest of `result`: the fields of the document above that a
// page shows beside the text report, in the same encoding, without the
// dependences that are preserved, so that it stays small however many there
// are:
//
//   {"format": "fdexplain-digest", "version": 1,
//    "lost": [{"dependency": N, "missing": NAMES, "reached": NAMES}, ...],
//    "counts": ..., "join": ..., "normal_forms": ..., "warnings": ...,
//    "verdict": ...}
//
// "lost" holds the first `listed` lost dependences in input order, each
// numbered from 1 as in the report; "join" is the document's without steps,
// its tableau's "rows" holding the first rows up to `shown_cells` symbols
// (at least one row), whatever its size.
void write_json_digest(std::ostream& out, const Dependence& store, const Explanation& result,
                       std::size_t listed, std::size_t shown_cells);

}  // namespace fdp
