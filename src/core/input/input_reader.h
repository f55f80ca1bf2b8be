#pragma once

// The block structure of an input file: optional blank lines, the component
// block (one component a line, ended by the first blank line), any number of
// blank lines, then the dependence block, one dependence a non-blank line, up
// to the end of the input. Only a line with no byte at all is blank.

#include <istream>

#include "core/input/input_lines.h"
#include "core/store/dependence.h"

namespace fdp {

// Reads all of `in` into `store`. The input may end in any phase; what was
// read until then is kept. Returns true when `in` was read to its end, false
// when a read failed on the way (the stream's badbit, as a failing disk
// leaves it): then the store holds only a part of the input and no verdict
// may be reported over it. With `lines`, which must be empty, also records
// where each list stood (input_lines.h), at the cost of a count and a compare
// a line (whether a dependence line holds "->" the store's split tells); the
// store is the same either way.
bool read_input(std::istream& in, Dependence& store, InputLines* lines = nullptr);

}  // namespace fdp
