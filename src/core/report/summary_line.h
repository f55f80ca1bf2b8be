#pragma once

// fdexplain's summary: one line an input, so that the results of many
// inputs fit one screen and paste into a spreadsheet as they are. Fields
// are separated by a tab:
//
//   INPUT  VERDICT  P preserved, L lost  join: lossless|lossy  [lowest form: FORM]
//   [W warnings]  [FIT]
//
// with the lowest form among the components (lowest_form) when the result
// holds the normal forms, "1 warning" for one, and FIT, against a reference, as fit_text
// writes it. An input that could not be read gives INPUT and the reason
// instead.

#include <ostream>
#include <string_view>

#include "core/explain/explanation.h"
#include "core/grade/reference_fit.h"

namespace fdp {

// Writes the line of `result` for `input` (the path as given) and its line
// end; the warnings column only when `count_warnings`.
void write_summary_line(std::ostream& out, std::string_view input, const Explanation& result,
                        bool count_warnings, const ReferenceFit* fit = nullptr);

// Writes, for a report against a reference, "reference: PATH<TAB>FIT" and a
// line end: the line that stands before the report.
void write_fit_line(std::ostream& out, const ReferenceFit& fit);

// Writes "INPUT<TAB>WHY" and a line end, for an input with no result.
void write_summary_trouble(std::ostream& out, std::string_view input, std::string_view why);

}  // namespace fdp
