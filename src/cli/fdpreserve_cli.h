#pragma once

// The command line of fdpreserve: `fdpreserve INPUT OUTPUT`, or a sole
// --help, -h or --version.

#include <ostream>
#include <span>

namespace fdp {

// `args` is argv, the program name first. With two or more arguments the
// first two are the paths and the rest is ignored. Returns the exit status.
int fdpreserve_main(std::span<const char* const> args, std::ostream& out, std::ostream& err);

}  // namespace fdp
