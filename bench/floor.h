#pragma once

// The floor: the least work any exact tool must do on an input file. It
// reads the file with the core's LineReader, cuts the lines into the two
// blocks and the names as the tool does, numbers each distinct name with the
// core's NameTable and keeps the numbered lists, and writes the bytes of the
// lines it read to an output, as any tool that writes its echo must; it
// decides nothing. The benchmarks measure the tools against it.

#include <cstddef>
#include <istream>
#include <ostream>

namespace fdp::bench {

struct FloorCounts {
  std::size_t names = 0;
  std::size_t components = 0;
  std::size_t dependences = 0;
  std::size_t listed = 0;  // names in all lists, repeats counted
};

// Reads `in`, writing each non-blank line it read to `out`.
FloorCounts read_floor(std::istream& in, std::ostream& out);

}  // namespace fdp::bench
