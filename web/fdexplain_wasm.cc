// The entry points of the WebAssembly module that the page's worker calls
// (web/worker.js). They only hand bytes in and out of an ExplainSession
// (src/web/explain_session.h); every result is what fdexplain writes.
//
// Contract: fdw_open returns a session or null (no memory); every other call
// takes a session that fdw_open returned and fdw_close has not yet freed. A
// result's bytes stay valid until the next call on the same session. No
// exception leaves these functions: the module is built with exceptions, and
// running out of memory in a trace or a repair returns 2 with a message.

#include <cstddef>
#include <exception>
#include <new>
#include <ostream>
#include <string>
#include <string_view>

#include "core/report/run_trouble.h"
#include "core/store/byte_streams.h"
#include "web/explain_session.h"

namespace {

// The results a caller can read, by number (the worker uses the same).
enum Result : int {
  kTextReport = 0,
  kJsonReport = 1,
  kErrors = 2,
  kTrace = 3,
  kRepairedInput = 4,
  kAddedComponents = 5,
  kFailure = 6,
  kDigest = 7,
  kNormalForms = 8,
  kDependency = 9,
  kDependencyLines = 10,
};

struct Handle {
  Handle(std::string_view input, std::string_view name) : session(input, name) {}
  fdp::web::ExplainSession session;
  // The last trace, and the last dependency's entry.
  std::string trace;
  std::string dependency;
  // Why the last trace or repair failed; the input's own results stand.
  std::string failure;
};

std::string_view result_of(Handle* handle, int which) {
  switch (which) {
    case kTextReport:
      return handle->session.text_report();
    case kJsonReport:
      return handle->session.json_report();
    case kErrors:
      return handle->session.errors();
    case kTrace:
      return handle->trace;
    case kRepairedInput:
      return handle->session.repaired_input();
    case kAddedComponents:
      return handle->session.added_components();
    case kFailure:
      return handle->failure;
    case kDigest:
      return handle->session.digest();
    case kNormalForms:
      return handle->session.normal_forms();
    case kDependency:
      return handle->dependency;
    case kDependencyLines:
      return std::string_view(handle->session.text_report())
          .substr(0, handle->session.dependency_lines_size());
    default:
      return {};
  }
}

// Why the last fdw_open returned null: the core's line for an input that
// memory could not hold. Its room is taken up front, so that writing it
// needs no memory then.
std::string& open_failure() {
  static std::string failure = [] {
    std::string room;
    room.reserve(4096);
    return room;
  }();
  return failure;
}

void note_open_failure(std::string_view name) {
  std::string& failure = open_failure();
  failure.clear();
  try {
    fdp::StringSink sink(failure);
    std::ostream out(&sink);
    fdp::write_out_of_memory(out, "fdexplain", name);
  } catch (const std::exception&) {
    failure.clear();
  }
}

}  // namespace

extern "C" {

// Explains the `size` bytes at `input`, naming it `name` (NUL-terminated) in
// the warnings and messages.
Handle* fdw_open(const char* input, std::size_t size, const char* name) {
  try {
    return new Handle(std::string_view(input, size), name);
  } catch (const std::exception&) {
    note_open_failure(name);
    return nullptr;
  }
}

// The line that says why the last fdw_open returned null, and its size.
const char* fdw_open_failure() { return open_failure().data(); }
std::size_t fdw_open_failure_size() { return open_failure().size(); }

void fdw_close(Handle* handle) { delete handle; }

// fdexplain's exit status for the input: 0, 1 or 2.
int fdw_status(const Handle* handle) { return handle->session.status(); }

std::size_t fdw_dependence_count(const Handle* handle) {
  return handle->session.dependence_count();
}

// Computes the trace of dependence `i` (from 0) into result kTrace. Returns
// 0, or 2 when memory ran out (result kFailure says so).
int fdw_trace(Handle* handle, std::size_t i) {
  handle->failure.clear();
  try {
    handle->trace = handle->session.trace(i);
    return 0;
  } catch (const std::exception&) {
    handle->trace.clear();
    handle->failure = "fdexplain: not enough memory to trace the dependency\n";
    return 2;
  }
}

// Computes the entry of dependence `i` (from 0) with its steps into result
// kDependency. Returns 0, or 2 when memory ran out (result kFailure says so).
int fdw_dependency(Handle* handle, std::size_t i) {
  handle->failure.clear();
  try {
    handle->dependency = handle->session.dependency(i);
    return 0;
  } catch (const std::exception&) {
    handle->dependency.clear();
    handle->failure = "fdexplain: not enough memory to trace the dependency\n";
    return 2;
  }
}

// Computes the repair, so that kRepairedInput and kAddedComponents can be
// read. Returns 0, or 2 when memory ran out (result kFailure says so).
int fdw_repair(Handle* handle) {
  handle->failure.clear();
  try {
    handle->session.repaired_input();
    return 0;
  } catch (const std::exception&) {
    handle->failure = "fdexplain: not enough memory for the repair\n";
    return 2;
  }
}

// The bytes of result `which` and their count; valid until the next call.
const char* fdw_data(Handle* handle, int which) {
  try {
    return result_of(handle, which).data();
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::size_t fdw_size(Handle* handle, int which) {
  try {
    return result_of(handle, which).size();
  } catch (const std::exception&) {
    return 0;
  }
}

}  // extern "C"
