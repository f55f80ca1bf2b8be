#pragma once

// The part of a run that both programs share once the input is open: read it
// whole into a store and hand the store on. Every way this can fail ends in
// one line on the error stream instead of an abort or a result over part of
// the input: a read that fails part-way, an input too large for memory, more
// names than the 32-bit numbering holds.

#include <functional>
#include <ostream>
#include <string_view>

#include "cli/input_source.h"
#include "core/input/input_reader.h"
#include "core/store/dependence.h"

namespace fdp {

// Why a message failed, for "PROGRAM: WHAT 'PATH': REASON".
std::string_view reason_of(int error_number);

// Writes "PROGRAM: WHAT 'PATH': REASON" and a line end to `errors`.
void report_trouble(std::ostream& errors, std::string_view program, std::string_view what,
                    std::string_view path, int error_number);

// Reads all of `in`, closes it and, only when the whole input was read, calls
// `use(store)`. Returns true when `use` completed; false after reporting the
// failure as from `program` on `input_path`. errno is cleared before `use`, so
// the caller can read a write error from it afterwards. With `lines` (empty),
// the reading also records there where each list stood.
bool read_and_use(InputSource& in, std::string_view program, const char* input_path,
                  std::ostream& errors, const std::function<void(const Dependence&)>& use,
                  InputLines* lines = nullptr);

}  // namespace fdp
