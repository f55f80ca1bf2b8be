#pragma once

// The floor: the least work any exact tool must do on an input file. It
// reads the file with the core's LineReader, cuts the lines into the two
// blocks and the names as the tool does, numbers each distinct name with the
// core's NameTable and keeps the numbered lists; it decides and writes
// nothing. The benchmarks measure the tools against it.

#include <cstddef>
#include <istream>

namespace fdp::bench {

struct FloorCounts {
  std::size_t names = 0;
  std::size_t components = 0;
  std::size_t dependences = 0;
  std::size_t listed = 0;  // names in all lists, repeats counted
};

FloorCounts read_floor(std::istream& in);

}  // namespace fdp::bench
