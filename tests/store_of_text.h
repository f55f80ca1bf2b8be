#pragma once

// A store read from input text, as the programs read a file.

#include <sstream>
#include <string>

#include "core/input/input_reader.h"
#include "core/store/dependence.h"

namespace fdp::testing {

inline Dependence store_of_text(const std::string& text) {
  std::istringstream in(text);
  Dependence store;
  read_input(in, store);
  return store;
}

}  // namespace fdp::testing
