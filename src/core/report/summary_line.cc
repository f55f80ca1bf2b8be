/*
 * Builds the tab-separated summary line, adding the lowest-form, warning-count and reference-fit
 * columns only when each is present or asked for; also writes the reference line and the line for
 * an input without a result.
 */
#include "core/report/summary_line.h"

#include "core/normal/normal_forms_result.h"
#include "core/store/verdict.h"

namespace fdp {

void write_summary_line(std::ostream& out, std::string_view input, const Explanation& result,
                        bool count_warnings, const ReferenceFit* fit) {
  out << input << '\t' << verdict_text(result.preserved()) << '\t' << result.counts.preserved
      << " preserved, " << result.counts.lost
      << " lost\tjoin: " << (result.join.lossless ? "lossless" : "lossy");
  if (result.normal_forms) {
    out << "\tlowest form: " << normal_form_name(lowest_form(*result.normal_forms));
  }
  if (count_warnings) {
    const std::size_t count = result.warnings.size();
    // A count of 1 reads "1 warning"; 0 or more than 1 reads, for example, "2 warnings".
    out << '\t' << count << (count == 1 ? " warning" : " warnings");
  }
  if (fit != nullptr) {
    out << '\t' << fit_text(*fit);
  }
  out << '\n';
}

void write_fit_line(std::ostream& out, const ReferenceFit& fit) {
  out << "reference: " << fit.path << '\t' << fit_text(fit) << '\n';
}

void write_summary_trouble(std::ostream& out, std::string_view input, std::string_view why) {
  out << input << '\t' << why << '\n';
}

}  // namespace fdp
