/*
 * Formats the two fixed messages that end a run whose input could not be held, each as one line on
 * the given stream.
 */
#include "core/report/run_trouble.h"

namespace fdp {

void write_out_of_memory(std::ostream& out, std::string_view program, std::string_view path) {
  out << program << ": not enough memory for input '" << path << "'\n";
}

void write_too_large(std::ostream& out, std::string_view program, std::string_view path,
                     std::string_view why) {
  out << program << ": input '" << path << "' is too large: " << why << '\n';
}

}  // namespace fdp
