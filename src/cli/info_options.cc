/*
 * Answers --help, -h and --version only when the option is the sole argument, printing usage and
 * help, or name and version, and flushing; anything else returns false.
 */
#include "cli/info_options.h"

#include "version.h"

namespace fdp {

bool answer_info_option(std::span<const char* const> args, const ProgramText& text,
                        std::ostream& out) {
  if (args.size() != 2) {
    return false;
  }
  const std::string_view option = args[1];
  if (option == "--help" || option == "-h") {
    out << text.usage << '\n' << text.help << std::flush;
    return true;
  }
  if (option == "--version") {
    out << text.name << ' ' << kVersion << '\n' << std::flush;
    return true;
  }
  return false;
}

}  // namespace fdp
