/*
 * Hands the command-line arguments and standard streams to fdpreserve_main and returns its status.
 */
#include <cstddef>
#include <iostream>
#include <span>

#include "cli/fdpreserve_cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return fdp::fdpreserve_main({argv, static_cast<std::size_t>(argc)}, std::cout, std::cerr);
}
