#pragma once

// The block structure of an input file: optional blank lines, the component
// block (one component a line, ended by the first blank line), any number of
// blank lines, then the dependence block, one dependence a non-blank line, up
// to the end of the input. Only a line with no byte at all is blank.

#include <cstddef>
#include <istream>
#include <vector>

#include "core/store/dependence.h"

namespace fdp {

// Where the lists of a store stood in its input, for fdexplain's warnings.
// Lines count from 1, every line of the input (blank ones too). Recording
// costs 8 bytes a component or dependence line and one search for "->" in
// each dependence line; without it reading costs nothing extra.
struct InputLines {
  // The line of each component, in store order.
  std::vector<std::size_t> components;
  // The line of each dependence, in store order.
  std::vector<std::size_t> dependences;
  // The dependences whose line holds no "->" (read as if it ended in "->"),
  // by index, ascending.
  std::vector<std::size_t> arrowless;
  // Whether a blank line followed the components; false when they run to
  // the end of the input (and so there are no dependences).
  bool blank_after_components = false;
};

// Reads all of `in` into `store`. The input may end in any phase; what was
// read until then is kept. Returns true when `in` was read to its end, false
// when a read failed on the way (the stream's badbit, as a failing disk
// leaves it): then the store holds only a part of the input and no verdict
// may be reported over it. With `lines`, which must be empty, also records
// where each list stood; the store is the same either way.
bool read_input(std::istream& in, Dependence& store, InputLines* lines = nullptr);

}  // namespace fdp
