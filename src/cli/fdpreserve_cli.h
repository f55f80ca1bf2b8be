#pragma once

// The command line of fdpreserve: `fdpreserve INPUT OUTPUT`, or a sole
// --help, -h or --version.

#include <ostream>
#include <span>

namespace fdp {

// `args` is argv, the program name first: exactly two paths, each "-" for
// standard input or output, or the run is a usage error that writes
// nothing. Returns the exit status.
int fdpreserve_main(std::span<const char* const> args, std::ostream& out, std::ostream& err);

}  // namespace fdp
