/*
 * Turns fdexplain's argv into an ExplainRequest in one pass, then checks whether the options go
 * together. read_request walks the words after the program name. --reference and --tableau each
 * take the next word, other words beginning with "--" go to set_flag, and anything else is an
 * INPUT. Only after every word is read does it refuse an empty INPUT list and ask conflict about
 * the combination, so the order of words never changes the verdict.
 */
#include "cli/explain_request.h"

#include <string_view>

namespace fdp {
namespace {

// Sets the flag an option names; false when `option` is none of them.
bool set_flag(std::string_view option, ExplainRequest& request) {
  // Only exact words match, so a form such as --trace=yes falls through to false and becomes an
  // unknown option.
  if (option == "--trace") {
    request.trace = true;
  } else if (option == "--repair") {
    request.repair = true;
  } else if (option == "--normal-forms") {
    request.normal_forms = true;
  } else if (option == "--json") {
    request.json = true;
  } else if (option == "--no-warnings") {
    request.warnings = false;
  } else if (option == "--summary") {
    request.summary = true;
  } else {
    return false;
  }
  return true;
}

// Why the options of `request` do not go together, or "".
std::string conflict(const ExplainRequest& request) {
  // The trace explains the report, which --repair and --summary do not write.
  if (request.trace && request.repair) {
    return "--trace and --repair do not combine: --repair writes no report to trace";
  }
  // The chained conditional names the first clash in the order trace, repair, json; e.g. --summary
  // --json --trace names --trace.
  if (request.summary && (request.trace || request.repair || request.json)) {
    return std::string("--summary and ") +
           (request.trace    ? "--trace"
            : request.repair ? "--repair"
                             : "--json") +
           " do not combine: --summary writes one line per INPUT and nothing else";
  }
  if (request.repair && request.several()) {
    return "--repair takes one INPUT, not " + std::to_string(request.inputs.size());
  }
  // When --summary and several INPUTs both apply, the --summary message is the one given.
  if (request.tableau != nullptr && (request.several() || request.summary)) {
    return request.summary
               ? "--tableau and --summary do not combine"
               : "--tableau takes one INPUT, not " + std::to_string(request.inputs.size());
  }
  if (request.repair && request.reference != nullptr) {
    return "--repair and --reference do not combine";
  }
  return {};
}

}  // namespace

std::string read_request(std::span<const char* const> args, ExplainRequest& request) {
  for (std::size_t k = 1; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    // Any of these among other words is a usage error, not a flag.
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      return std::string(arg) + " stands alone";
    }
    if (arg == "--reference") {
      if (k + 1 == args.size()) {
        return "--reference needs a file: --reference REF";
      }
      if (request.reference != nullptr) {
        return "--reference given twice";
      }
      // The ++k consumes the file word, so the loop does not read it as an INPUT or an option; a
      // word such as --json right after --reference is taken as the file.
      request.reference = args[++k];
    } else if (arg == "--tableau") {
      if (k + 1 == args.size()) {
        return "--tableau needs a file: --tableau FILE";
      }
      if (request.tableau != nullptr) {
        return "--tableau given twice";
      }
      request.tableau = args[++k];
    } else if (arg.substr(0, 2) == "--") {
      if (!set_flag(arg, request)) {
        return "unknown option '" + std::string(arg) + "'";
      }
    } else {
      // Any word not beginning with "--" lands here, including "-" and single-dash words such as
      // -x.
      request.inputs.push_back(args[k]);
    }
  }
  if (request.inputs.empty()) {
    return "no INPUT given";
  }
  return conflict(request);
}

}  // namespace fdp
