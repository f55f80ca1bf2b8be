#pragma once

// The bundled example inputs (examples/*.txt), each with its expected output
// file beside it (*.expected), for every test that runs over all of them.
// The test target defines FDP_EXAMPLES_DIR.

#include <filesystem>
#include <vector>

namespace fdp::testing {

// The paths of the example inputs, in the folder's order.
inline std::vector<std::filesystem::path> example_inputs() {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(FDP_EXAMPLES_DIR)) {
    if (entry.path().extension() == ".txt") {
      inputs.push_back(entry.path());
    }
  }
  return inputs;
}

}  // namespace fdp::testing
