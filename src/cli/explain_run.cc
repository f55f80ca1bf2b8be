#include "cli/explain_run.h"

#include <cerrno>
#include <string_view>

#include "cli/file_run.h"
#include "cli/input_run.h"
#include "cli/input_source.h"
#include "core/explain/explanation.h"
#include "core/report/json_report.h"
#include "core/report/repaired_input.h"
#include "core/report/summary_line.h"
#include "core/report/text_report.h"
#include "core/report/text_warnings.h"

namespace fdp {
namespace {

// What stands for an input that gave no result, in the summary and in JSON
// Lines; the reason itself is on the error stream.
constexpr std::string_view kNotRead = "cannot read the whole input";

void write_result(const ExplainRequest& request, const char* input, const Dependence& store,
                  const Explanation& result, const InputLines& lines, std::ostream& out) {
  if (request.summary) {
    write_summary_line(out, input, result, request.warnings);
  } else if (request.json) {
    const JsonSource source{input, &lines};
    write_json_report(out, store, result, request.several() ? &source : nullptr);
  } else if (request.repair) {
    write_repaired_input(out, store, *result.repair);
  } else {
    write_text_report(out, store, result);
  }
}

void write_trouble(const ExplainRequest& request, const char* input, std::string_view why,
                   std::ostream& out) {
  if (request.summary) {
    write_summary_trouble(out, input, why);
  } else if (request.json && request.several()) {
    write_json_trouble(out, input, why);
  }
}

}  // namespace

int explain_input(const ExplainRequest& request, const char* input, std::ostream& out,
                  std::ostream& err) {
  InputSource in;
  if (!in.open(input)) {
    if (request.summary || (request.json && request.several())) {
      write_trouble(request, input, kCannotFindInput, out);
    } else {
      out << kCannotFindInput << '\n';
    }
    out.flush();
    return kExitTrouble;
  }
  bool preserved = true;
  InputLines lines;
  // The lines are recorded for the warnings and for JSON Lines' "line".
  const bool record = request.warnings || (request.json && request.several());
  const auto report = [&](const Dependence& store) {
    ExplainOptions options;
    options.trace = request.trace;
    options.repair = request.repair;
    const Explanation result = explain(store, options, request.warnings ? &lines : nullptr);
    if (!request.summary) {
      write_text_warnings(err, input, result);
      err.flush();
    }
    errno = 0;  // a failed warning must not be blamed on the report
    write_result(request, input, store, result, lines, out);
    preserved = result.preserved();
  };
  if (!read_and_use(in, "fdexplain", input, err, report, record ? &lines : nullptr)) {
    write_trouble(request, input, kNotRead, out);
    return kExitTrouble;
  }
  return preserved ? kExitOk : kExitLost;
}

}  // namespace fdp
