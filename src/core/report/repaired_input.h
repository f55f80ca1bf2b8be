#pragma once

// The repaired input file: a complete input in the tool's own syntax, the
// store's components in order as the echo writes them, then the components
// the repair adds, then a blank line, then the store's dependences in order
// as the echo writes them. Read again, it holds the same components and
// dependences as the store, with the added components after its own: to
// that end a line whose last byte is a carriage return (a name that ends in
// one, last on its line) ends in CR LF, since reading takes a CR before the
// line feed for part of the line end and would drop it otherwise.

#include <ostream>

#include "core/explain/explanation.h"
#include "core/store/dependence.h"

namespace fdp {

void write_repaired_input(std::ostream& stream, const Dependence& store, const Repair& repair);

}  // namespace fdp
