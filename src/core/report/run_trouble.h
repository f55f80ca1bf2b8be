#pragma once

// The lines that end a run whose input could not be held: the same words
// from the programs (cli/input_run.h) and from the page's session
// (web/explain_session.h), so that both say exactly the same.

#include <ostream>
#include <string_view>

namespace fdp {

// "PROGRAM: not enough memory for input 'PATH'" and a line end.
void write_out_of_memory(std::ostream& out, std::string_view program, std::string_view path);

// "PROGRAM: input 'PATH' is too large: WHY" and a line end; `why` is the
// message of the limit that the input passed.
void write_too_large(std::ostream& out, std::string_view program, std::string_view path,
                     std::string_view why);

}  // namespace fdp
