#include <cstddef>
#include <iostream>
#include <span>

#include "cli/fdpreserve_cli.h"

int main(int argc, char** argv) {
  return fdp::fdpreserve_main({argv, static_cast<std::size_t>(argc)}, std::cout, std::cerr);
}
