#pragma once

// The warnings of an Explanation as text, one line each, in the form
// compilers use and editors jump to:
//
//   INPUT:LINE: warning: MESSAGE
//
// in the order the result holds them (line order).

#include <ostream>
#include <string_view>
#include <vector>

#include "core/explain/explanation.h"
#include "core/lint/warning.h"

namespace fdp {

// Writes the warnings of `result` to `out`, each naming `input` (the path as
// the user gave it).
void write_text_warnings(std::ostream& out, std::string_view input, const Explanation& result);

// Writes `warnings` so, each naming `input`.
void write_text_warnings(std::ostream& out, std::string_view input,
                         const std::vector<Warning>& warnings);

}  // namespace fdp
