#pragma once

// One INPUT of an fdexplain run: read, explained and written in the form the
// request asks for (the report, the repaired input, a JSON document or a
// summary line), with its warnings on the error stream. An input that cannot
// be read gives its message in that form too, so that a run over many
// inputs reports every one.

#include <ostream>

#include "cli/explain_request.h"
#include "core/grade/reference.h"

namespace fdp {

// Explains `input` as `request` asks; with `reference`, judged by it.
// Returns its exit status: kExitOk, kExitLost or kExitTrouble
// (cli/exit_status.h). A write error on `out` is left for the caller to find.
int explain_input(const ExplainRequest& request, const char* input, const Reference* reference,
                  std::ostream& out, std::ostream& err);

}  // namespace fdp
