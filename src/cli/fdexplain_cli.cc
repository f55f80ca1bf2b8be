#include "cli/fdexplain_cli.h"

#include <cerrno>
#include <fstream>
#include <string_view>

#include "cli/file_run.h"
#include "cli/info_options.h"
#include "cli/input_run.h"
#include "core/explain/explanation.h"
#include "core/input/input_reader.h"
#include "core/report/text_report.h"
#include "core/report/text_warnings.h"

namespace fdp {
namespace {

constexpr std::string_view kUsage = "usage: fdexplain [--trace] [--no-warnings] INPUT\n";

constexpr std::string_view kHelp =
    "Tells which dependencies a decomposition preserves and which it loses.\n"
    "\n"
    "INPUT is read as fdpreserve reads it. For each dependency, in input order,\n"
    "a line says \"preserved\" or \"lost\"; a lost one adds the names of its right\n"
    "side that were not reached and the set that was. A count and the verdict\n"
    "follow. --trace shows, under each dependency, which component added which\n"
    "names in which pass.\n"
    "\n"
    "Likely mistakes in the input (a dependency before the blank line, a line of\n"
    "spaces, a name with a space around it, ...) are warned of on standard error,\n"
    "as INPUT:LINE: warning: ...; they change neither the report nor the status.\n"
    "--no-warnings leaves them out.\n"
    "\n"
    "Exit status: 0 when all are preserved, 1 when some are lost, 2 on trouble.\n";

struct Request {
  bool trace = false;
  bool warnings = true;
  const char* input = nullptr;
};

// Reads `args` into `request`; false on misuse.
bool parse(std::span<const char* const> args, Request& request) {
  for (const char* arg : args.subspan(1)) {
    if (std::string_view(arg) == "--trace") {
      request.trace = true;
    } else if (std::string_view(arg) == "--no-warnings") {
      request.warnings = false;
    } else if (request.input == nullptr && std::string_view(arg).substr(0, 2) != "--") {
      request.input = arg;
    } else {
      return false;
    }
  }
  return request.input != nullptr;
}

int explain(const Request& request, std::ostream& out, std::ostream& err) {
  std::ifstream in;
  if (!open_input(request.input, in)) {
    out << kCannotFindInput << '\n' << std::flush;
    return kExitTrouble;
  }
  bool preserved = true;
  InputLines lines;
  InputLines* const where = request.warnings ? &lines : nullptr;
  const auto report = [&](const Dependence& store) {
    const Explanation result = explain(store, {request.trace}, where);
    write_text_warnings(err, request.input, result);
    err.flush();
    errno = 0;  // a failed warning must not be blamed on the report
    write_text_report(out, store, result);
    preserved = result.preserved();
  };
  if (!read_and_use(in, "fdexplain", request.input, err, report, where)) {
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
