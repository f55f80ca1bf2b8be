#include "cli/explain_run.h"

#include <cerrno>
#include <fstream>
#include <optional>
#include <string_view>

#include "cli/exit_status.h"
#include "cli/file_run.h"
#include "cli/input_run.h"
#include "cli/input_source.h"
#include "core/explain/explanation.h"
#include "core/report/json_report.h"
#include "core/report/repair_notes.h"
#include "core/report/repaired_input.h"
#include "core/report/summary_line.h"
#include "core/report/tableau_text.h"
#include "core/report/text_report.h"
#include "core/report/text_warnings.h"

namespace fdp {
namespace {

// What stands for an input that gave no result, in the summary and in JSON
// Lines; the reason itself is on the error stream.
constexpr std::string_view kNotRead = "cannot read the whole input";

// Whether each document says which input it is of, and where its lists
// stood.
bool json_lines(const ExplainRequest& request) {
  return request.json && (request.several() || request.reference != nullptr);
}

// What one input's result is written from.
struct Judged {
  const Dependence& store;
  const InputLines& lines;
  const Explanation& result;
  const ReferenceFit* fit;
};

void write_result(const ExplainRequest& request, const char* input, const Judged& judged,
                  std::ostream& out, std::ostream& err) {
  if (request.summary) {
    write_summary_line(out, input, judged.result, request.warnings, judged.fit);
  } else if (request.json) {
    JsonSource source{std::nullopt, &judged.lines, judged.fit};
    if (json_lines(request)) {
      source.input = input;
    }
    write_json_report(out, judged.store, judged.result, &source);
  } else if (request.repair) {
    write_repaired_input(out, judged.store, *judged.result.repair);
    if (request.normal_forms) {
      write_repair_notes(err, input, judged.store, *judged.result.repair);
      err.flush();
    }
  } else {
    if (judged.fit != nullptr) {
      write_fit_line(out, *judged.fit);
    }
    write_text_report(out, judged.store, judged.result);
  }
}

// Writes the final tableau to `path`; false after a line on `err` when it
// cannot be written.
bool write_tableau_file(const char* path, const Dependence& store, const JoinResult& join,
                        std::ostream& err) {
  errno = 0;
  std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!file.is_open()) {
    report_trouble(err, "fdexplain", "cannot open tableau file", path, errno);
    return false;
  }
  write_tableau_text(file, store, join);
  file.flush();
  if (file.fail()) {
    report_trouble(err, "fdexplain", "cannot write tableau file", path, errno);
    return false;
  }
  return true;
}

void write_trouble(const ExplainRequest& request, const char* input, std::string_view why,
                   std::ostream& out) {
  if (request.summary) {
    write_summary_trouble(out, input, why);
  } else if (json_lines(request)) {
    write_json_trouble(out, input, why);
  }
}

}  // namespace

int explain_input(const ExplainRequest& request, const char* input, const Reference* reference,
                  std::ostream& out, std::ostream& err) {
  InputSource in;
  if (!in.open(input)) {
    if (request.summary || json_lines(request)) {
      write_trouble(request, input, kCannotFindInput, out);
    } else {
      out << kCannotFindInput << '\n';
    }
    out.flush();
    return kExitTrouble;
  }
  bool preserved = true;
  InputLines lines;
  // The lines are recorded for the warnings, for JSON's "line" and for a
  // reference's grading.
  const bool record = request.warnings || request.json || reference != nullptr;
  ExplainOptions options;
  options.trace = request.trace;
  options.repair = request.repair;
  options.normal_forms = request.normal_forms;
  options.witness = request.json || request.tableau != nullptr;
  bool tableau_ok = true;
  const auto finish = [&](const Judged& judged) {
    if (!request.summary) {
      write_text_warnings(err, input, judged.result);
      err.flush();
    }
    errno = 0;  // a failed warning must not be blamed on the report
    write_result(request, input, judged, out, err);
    // With --repair the status tells whether components were added.
    preserved =
        judged.result.repair ? judged.result.repair->added.empty() : judged.result.preserved();
    if (request.tableau != nullptr) {
      tableau_ok = write_tableau_file(request.tableau, judged.store, judged.result.join, err);
    }
  };
  const auto report = [&](const Dependence& store) {
    if (reference == nullptr) {
      const Explanation result = explain(store, options, request.warnings ? &lines : nullptr);
      finish({store, lines, result, nullptr});
      return;
    }
    const Graded graded = reference->grade(store, lines, request.warnings);
    Explanation result = explain(graded.store, options);
    result.warnings = graded.warnings;
    finish({graded.store, graded.lines, result, &graded.fit});
  };
  if (request.tableau != nullptr && same_regular_file(input, request.tableau)) {
    err << "fdexplain: the tableau file is the input '" << request.tableau
        << "'; it was left untouched\n"
        << std::flush;
    return kExitTrouble;
  }
  if (!read_and_use(in, "fdexplain", input, err, report, record ? &lines : nullptr)) {
    write_trouble(request, input, kNotRead, out);
    return kExitTrouble;
  }
  if (!tableau_ok) {
    return kExitTrouble;
  }
  return preserved ? kExitOk : kExitLost;
}

}  // namespace fdp
