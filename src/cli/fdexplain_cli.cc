/*
 * Runs fdexplain from argv. An info option is answered first; otherwise read_request builds the
 * request, and a usage error is written with the usage line. explain_all either judges each INPUT
 * alone or first reads the reference file. The Reference object exists only inside the reading
 * callback, so explain_each must run from there. explain_each handles the inputs in order, keeps
 * the highest status, and stops at the first write failure on the output stream.
 */
#include "cli/fdexplain_cli.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "cli/exit_status.h"
#include "cli/explain_request.h"
#include "cli/explain_run.h"
#include "cli/file_run.h"
#include "cli/info_options.h"
#include "cli/input_run.h"
#include "cli/input_source.h"
#include "core/grade/reference.h"
#include "core/report/text_warnings.h"

namespace fdp {
namespace {

constexpr std::string_view kUsage =
    "usage: fdexplain [--trace | --repair | --summary] [--normal-forms] [--json] "
    "[--no-warnings] [--reference REF] [--tableau FILE] INPUT...\n";

constexpr std::string_view kHelp =
    "Tells which dependencies a decomposition preserves and which it loses.\n"
    "\n"
    "INPUT is read as fdpreserve reads it; - reads standard input (a file named\n"
    "- is ./-). For each dependency, in input order,\n"
    "a line says \"preserved\" or \"lost\"; a lost one adds the names of its right\n"
    "side that were not reached and the set that was. A count follows, then\n"
    "whether the join of the components is lossless (the chase: for a lossy\n"
    "join, the final tableau), and the verdict. --trace shows, under each\n"
    "dependency, which component added which names in which pass, and under the\n"
    "join line the steps of the chase.\n"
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
    "--normal-forms adds, after the join, the normal form of every component\n"
    "(BCNF, 3NF, 2NF or 1NF, with its keys and a dependency that shows why it\n"
    "is not in the next form up) and the keys of the union of the components.\n"
    "With --repair, it also adds a component holding a key of that union when\n"
    "the repaired join would be lossy, and notes on standard error which lost\n"
    "dependencies each added component restores.\n"
    "\n"
    "--json writes the report as one JSON document instead (with --repair, the\n"
    "added components are a field of it); man fdexplain describes its fields.\n"
    "\n"
    "With several INPUTs, each report follows a line ==> INPUT <== and ends\n"
    "with a blank line; with --json each is one line (JSON Lines) with an\n"
    "\"input\" field. --summary writes one line per INPUT instead: INPUT, the\n"
    "verdict, the counts, the join and the number of warnings, tab-separated.\n"
    "\n"
    "--reference REF takes the dependencies from REF and R from REF's names;\n"
    "each INPUT gives only its components, and is told which names of R no\n"
    "component holds and which names R lacks.\n"
    "\n"
    "--tableau FILE also writes the final tableau of the chase, lossless or\n"
    "lossy and at any size, to FILE as the tab-separated table the report\n"
    "shows (one INPUT only).\n"
    "\n"
    "Exit status, about preservation only: 0 when all are preserved (with\n"
    "--repair: nothing was added), 1 when some are lost (components were\n"
    "added), 2 on trouble; over several INPUTs, the highest.\n";

// Whether each report gets a ==> INPUT <== header and a blank line after it.
bool with_headers(const ExplainRequest& request) {
  // JSON Lines and --summary lines already mark each input, so only plain reports need the header
  // and the blank line after it.
  return request.several() && !request.json && !request.summary;
}

int explain_each(const ExplainRequest& request, const Reference* reference, std::ostream& out,
                 std::ostream& err) {
  int status = kExitOk;
  for (const char* input : request.inputs) {
    if (with_headers(request)) {
      out << "==> " << input << " <==\n";
    }
    // The maximum works because statuses rise with severity (0 preserved, 1 lost, 2 trouble); e.g.
    // inputs giving 1, 2, 0 end at 2. Trouble with one input does not stop the others.
    status = std::max(status, explain_input(request, input, reference, out, err));
    if (with_headers(request)) {
      out << '\n';
    }
    // Flushing before the check makes a failed write show on the input that caused it. The
    // remaining inputs are then skipped and the run returns 2, even if earlier inputs were only
    // lost.
    out.flush();
    if (out.fail()) {
      err << "fdexplain: cannot write the report: " << reason_of(errno) << '\n' << std::flush;
      return kExitTrouble;
    }
  }
  return status;
}

// Reads the reference whole, tells its own warnings and judges every input
// by it.
int explain_by_reference(const ExplainRequest& request, std::ostream& out, std::ostream& err) {
  InputSource in;
  // errno is cleared so that the number passed to report_trouble comes from this open.
  errno = 0;
  if (!in.open(request.reference)) {
    report_trouble(err, "fdexplain", "cannot open reference file", request.reference, errno);
    return kExitTrouble;
  }
  // It stays at trouble when judge is never called, so a reference that yields no store ends the
  // run with 2 and no INPUT explained.
  int status = kExitTrouble;
  InputLines lines;
  const auto judge = [&](const Dependence& store) {
    // The Reference is built here because the store is only available inside the callback; every
    // INPUT is explained before it returns.
    const Reference reference(request.reference, store, lines);
    // --summary writes one line per INPUT and nothing else, so the reference's own warnings are
    // left out too.
    if (request.warnings && !request.summary) {
      write_text_warnings(err, request.reference, reference.own_warnings());
      err.flush();
    }
    status = explain_each(request, &reference, out, err);
  };
  read_and_use(in, "fdexplain", request.reference, err, judge, &lines);
  return status;
}

int explain_all(const ExplainRequest& request, std::ostream& out, std::ostream& err) {
  return request.reference != nullptr ? explain_by_reference(request, out, err)
                                      : explain_each(request, nullptr, out, err);
}

}  // namespace

int fdexplain_main(std::span<const char* const> args, std::ostream& out, std::ostream& err) {
  if (answer_info_option(args, {"fdexplain", kUsage, kHelp}, out)) {
    return kExitOk;
  }
  ExplainRequest request;
  // An empty string means the command line is usable; any other value is one line of reason,
  // written before the usage text.
  const std::string misuse = read_request(args, request);
  if (!misuse.empty()) {
    err << "fdexplain: " << misuse << '\n' << kUsage << std::flush;
    return kExitTrouble;
  }
  return explain_all(request, out, err);
}

}  // namespace fdp
