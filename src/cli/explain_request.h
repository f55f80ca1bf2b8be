#pragma once

// fdexplain's command line read into what to do, or into the reason it is
// a usage error:
//
//   fdexplain [--trace | --repair | --summary] [--normal-forms] [--json]
//             [--no-warnings] [--reference REF] [--tableau FILE] INPUT...
//
// Options and operands may come in any order; every word that does not
// begin with "--" is an INPUT, "-" standard input among them.

#include <span>
#include <string>
#include <vector>

namespace fdp {

struct ExplainRequest {
  bool trace = false;
  bool repair = false;
  bool normal_forms = false;
  bool json = false;
  bool warnings = true;
  bool summary = false;
  // The file whose dependencies and names every INPUT is judged by.
  const char* reference = nullptr;
  // The file the join's final tableau is written to (one INPUT only).
  const char* tableau = nullptr;
  std::vector<const char*> inputs;

  // Whether several INPUTs were given.
  [[nodiscard]] bool several() const { return inputs.size() > 1; }
};

// Reads `args` (argv, program name first) into `request`. Returns the
// empty string, or why the command line is a usage error, one line without
// a line end.
std::string read_request(std::span<const char* const> args, ExplainRequest& request);

}  // namespace fdp
