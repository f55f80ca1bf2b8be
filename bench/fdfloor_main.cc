// fdfloor INPUT: reads INPUT as the floor does (bench/floor.h) and prints
// what it kept, so that the work cannot be skipped.

#include <fstream>
#include <iostream>

#include "bench/floor.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fdfloor INPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::in | std::ios::binary);
  if (!in) {
    std::cerr << "fdfloor: cannot open '" << argv[1] << "'\n";
    return 2;
  }
  const fdp::bench::FloorCounts counts = fdp::bench::read_floor(in);
  std::cout << counts.names << " names, " << counts.components << " components, "
            << counts.dependences << " dependences, " << counts.listed << " names listed\n";
  return 0;
}
