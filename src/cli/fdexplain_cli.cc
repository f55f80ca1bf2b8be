#include "cli/fdexplain_cli.h"

#include <cerrno>
#include <fstream>
#include <string_view>

#include "cli/exit_status.h"
#include "cli/file_run.h"
#include "cli/info_options.h"
#include "cli/input_run.h"
#include "core/explain/explanation.h"
#include "core/input/input_reader.h"
#include "core/report/json_report.h"
#include "core/report/repaired_input.h"
#include "core/report/tableau_text.h"
#include "core/report/text_report.h"
#include "core/report/text_warnings.h"

namespace fdp {
namespace {

constexpr std::string_view kUsage =
    "usage: fdexplain [--trace | --repair] [--json] [--no-warnings] INPUT\n";

constexpr std::string_view kHelp =
    "Tells which dependencies a decomposition preserves and which it loses.\n"
    "\n"
    "INPUT is read as fdpreserve reads it. For each dependency, in input order,\n"
    "a line says \"preserved\" or \"lost\"; a lost one adds the names of its right\n"
    "side that were not reached and the set that was. A count follows, then\n"
    "whether the join of the components is lossless (the chase: for a lossy\n"
    "join, the final tableau, or its size when it has more than 50 rows or\n"
    "columns), and the verdict. --trace shows, under each dependency, which\n"
    "component added which names in which pass, and under the join line the\n"
    "steps of the chase.\n"
    "\n"
    "Likely mistakes in the input (a dependency before the blank line, a line of\n"
    "spaces, a name with a space around it, ...) are warned of on standard error,\n"
    "as INPUT:LINE: warning: ...; they change neither the report nor the status.\n"
    "--no-warnings leaves them out.\n"
    "\n"
    "--repair writes, instead of the report, INPUT as an input file again with\n"
    "the components to add so that no dependency is lost, after INPUT's own;\n"
    "fdpreserve judges that file \"Fuggosegorzo\".\n"
    "\n"
    "--json writes the report as one JSON document instead (with --repair, the\n"
    "added components are a field of it); man fdexplain describes its fields.\n"
    "\n"
    "--tableau FILE also writes the final tableau of the chase, lossless or\n"
    "lossy and at any size, to FILE as the tab-separated table the report\n"
    "shows.\n"
    "\n"
    "Exit status, about preservation only: 0 when all are preserved (with\n"
    "--repair: nothing was added), 1 when some are lost (components were\n"
    "added), 2 on trouble.\n";

struct Request {
  bool trace = false;
  bool repair = false;
  bool json = false;
  bool warnings = true;
  const char* tableau = nullptr;
  const char* input = nullptr;
};

// Reads `args` into `request`; false on misuse.
bool parse(std::span<const char* const> args, Request& request) {
  for (std::size_t a = 1; a < args.size(); ++a) {
    const char* arg = args[a];
    if (std::string_view(arg) == "--tableau" && a + 1 < args.size() && request.tableau == nullptr) {
      request.tableau = args[++a];
    } else if (std::string_view(arg) == "--trace") {
      request.trace = true;
    } else if (std::string_view(arg) == "--repair") {
      request.repair = true;
    } else if (std::string_view(arg) == "--json") {
      request.json = true;
    } else if (std::string_view(arg) == "--no-warnings") {
      request.warnings = false;
    } else if (request.input == nullptr && std::string_view(arg).substr(0, 2) != "--") {
      request.input = arg;
    } else {
      return false;
    }
  }
  // The trace explains the report, which --repair does not write.
  return request.input != nullptr && !(request.trace && request.repair);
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

int explain(const Request& request, std::ostream& out, std::ostream& err) {
  std::ifstream in;
  if (!open_input(request.input, in)) {
    out << kCannotFindInput << '\n' << std::flush;
    return kExitTrouble;
  }
  bool preserved = true;
  bool tableau_ok = true;
  InputLines lines;
  InputLines* const where = request.warnings ? &lines : nullptr;
  const auto report = [&](const Dependence& store) {
    ExplainOptions options;
    options.trace = request.trace;
    options.repair = request.repair;
    options.witness = request.json || request.tableau != nullptr;
    const Explanation result = explain(store, options, where);
    write_text_warnings(err, request.input, result);
    err.flush();
    errno = 0;  // a failed warning must not be blamed on the report
    if (request.json) {
      write_json_report(out, store, result);
    } else if (request.repair) {
      write_repaired_input(out, store, *result.repair);
    } else {
      write_text_report(out, store, result);
    }
    preserved = result.preserved();
    if (request.tableau != nullptr) {
      tableau_ok = write_tableau_file(request.tableau, store, result.join, err);
    }
  };
  if (request.tableau != nullptr && same_regular_file(request.input, request.tableau)) {
    err << "fdexplain: the tableau file is the input '" << request.tableau
        << "'; it was left untouched\n"
        << std::flush;
    return kExitTrouble;
  }
  if (!read_and_use(in, "fdexplain", request.input, err, report, where) || !tableau_ok) {
    return kExitTrouble;
  }
  out.flush();
  if (out.fail()) {
    err << "fdexplain: cannot write the report: " << reason_of(errno) << '\n' << std::flush;
    return kExitTrouble;
  }
  return preserved ? kExitOk : kExitLost;
}

}  // namespace

int fdexplain_main(std::span<const char* const> args, std::ostream& out, std::ostream& err) {
  if (answer_info_option(args, {"fdexplain", kUsage, kHelp}, out)) {
    return kExitOk;
  }
  Request request;
  if (!parse(args, request)) {
    err << kUsage << std::flush;
    return kExitTrouble;
  }
  return explain(request, out, err);
}

}  // namespace fdp
