#pragma once

// --help, -h and --version, the same for every program: each counts only as
// the sole argument.

#include <ostream>
#include <span>
#include <string_view>

namespace fdp {

struct ProgramText {
  std::string_view name;   // as in "NAME VERSION"
  std::string_view usage;  // one line, with its line end
  std::string_view help;   // what follows the usage line in --help
};

// When `args` (argv, program name first) is a sole --help, -h or --version,
// writes the answer to `out` and returns true.
bool answer_info_option(std::span<const char* const> args, const ProgramText& text,
                        std::ostream& out);

}  // namespace fdp
