/*
 * Both overloads end in one loop: the Explanation form passes its warning list to the vector form,
 * which writes each warning in stored order with no escaping of input or message.
 */
#include "core/report/text_warnings.h"

namespace fdp {

void write_text_warnings(std::ostream& out, std::string_view input, const Explanation& result) {
  write_text_warnings(out, input, result.warnings);
}

void write_text_warnings(std::ostream& out, std::string_view input,
                         const std::vector<Warning>& warnings) {
  for (const Warning& warning : warnings) {
    out << input << ':' << warning.line << ": warning: " << warning.message << '\n';
  }
}

}  // namespace fdp
