#pragma once

// The command line of fdexplain (cli/explain_request.h), or a sole --help,
// -h or --version. The reports go to `out`; the warnings about each input,
// unless --no-warnings, go to `err` before its report.

#include <ostream>
#include <span>

namespace fdp {

// `args` is argv, the program name first. Returns 0 when every dependence is
// preserved, 1 when some are lost, 2 on trouble (an unreadable input, misuse,
// a report that could not be written), over several inputs the highest; the
// join does not change it.
int fdexplain_main(std::span<const char* const> args, std::ostream& out, std::ostream& err);

}  // namespace fdp
