#include "core/report/text_warnings.h"

namespace fdp {

void write_text_warnings(std::ostream& out, std::string_view input, const Explanation& result) {
  for (const Warning& warning : result.warnings) {
    out << input << ':' << warning.line << ": warning: " << warning.message << '\n';
  }
}

}  // namespace fdp
