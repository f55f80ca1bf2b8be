// fdfloor INPUT OUTPUT: reads INPUT as the floor does (bench/floor.h), writes
// the lines it read to OUTPUT and prints what it kept, so that the work
// cannot be skipped.

#include <fstream>
#include <iostream>

#include "bench/floor.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: fdfloor INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::in | std::ios::binary);
  if (!in) {
    std::cerr << "fdfloor: cannot open '" << argv[1] << "'\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out) {
    std::cerr << "fdfloor: cannot write '" << argv[2] << "'\n";
    return 2;
  }
  const fdp::bench::FloorCounts counts = fdp::bench::read_floor(in, out);
  out.close();
  if (!out) {
    std::cerr << "fdfloor: cannot write '" << argv[2] << "'\n";
    return 2;
  }
  std::cout << counts.names << " names, " << counts.components << " components, "
            << counts.dependences << " dependences, " << counts.listed << " names listed\n";
  return 0;
}
