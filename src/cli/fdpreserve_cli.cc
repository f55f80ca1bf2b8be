/*
 * Runs fdpreserve from argv. An info option is answered; otherwise exactly two operands must
 * follow the program name, and they go to run_files as the input and output paths.
 */
#include "cli/fdpreserve_cli.h"

#include <string_view>

#include "cli/exit_status.h"
#include "cli/file_run.h"
#include "cli/info_options.h"

namespace fdp {
namespace {

constexpr std::string_view kUsage = "usage: fdpreserve INPUT OUTPUT\n";

constexpr std::string_view kHelp =
    "Decides whether a decomposition preserves functional dependencies.\n"
    "\n"
    "INPUT lists the components, one per line (names separated by commas),\n"
    "then a blank line, then the dependencies, one per line (LEFT->RIGHT).\n"
    "OUTPUT receives the components, a blank line, the dependencies, a blank\n"
    "line, and the verdict: \"Fuggosegorzo\" (preserving) or \"Nem fuggosegorzo\".\n"
    "\n"
    "INPUT - reads standard input, OUTPUT - writes standard output (a file\n"
    "named - is ./-).\n"
    "\n"
    "Exit status: 0 when OUTPUT is complete, 2 on trouble.\n";

// Why `args` (program name first) are not the two paths.
std::string_view misuse_reason(std::span<const char* const> args) {
  // This is reached only when args.size() is not 3. A size of 1 means nothing followed the program
  // name, and 2 means a single path did.
  switch (args.size()) {
    case 1:
      return "no INPUT and no OUTPUT given";
    case 2:
      return "no OUTPUT given";
    default:
      // A glob such as s*.txt would make its second match the output.
      return "more than two arguments; only INPUT and OUTPUT are taken";
  }
}

}  // namespace

int fdpreserve_main(std::span<const char* const> args, std::ostream& out, std::ostream& err) {
  if (answer_info_option(args, {"fdpreserve", kUsage, kHelp}, out)) {
    return kExitOk;
  }
  // No file is opened or created before this check, so a misused command line leaves every file
  // untouched.
  if (args.size() != 3) {
    err << "fdpreserve: " << misuse_reason(args) << '\n' << kUsage << std::flush;
    return kExitTrouble;
  }
  return run_files(args[1], args[2], out, err);
}

}  // namespace fdp
