/*
 * Runs one fdexplain pass over bytes held in memory during construction and keeps each output as a
 * string. The constructor reads the input into store_ and lines_, explains it, and writes the
 * warnings, digest, normal forms and text report. The JSON report and the repair are written on
 * first request and cached in optionals. If construction throws bad_alloc or length_error, status_
 * stays 2, errors_ holds one trouble line and the other outputs are emptied, so later getters
 * yield empty results.
 */
#include "web/explain_session.h"

#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "core/input/input_lines.h"
#include "core/input/input_reader.h"
#include "core/report/echo.h"
#include "core/report/json_report.h"
#include "core/report/repaired_input.h"
#include "core/report/run_trouble.h"
#include "core/report/text_normal_forms.h"
#include "core/report/text_report.h"
#include "core/report/text_sink.h"
#include "core/report/text_warnings.h"
#include "core/store/byte_streams.h"

namespace fdp::web {
namespace {

// Runs `write` on a stream that appends to `out`.
template <typename Write>
void write_to(std::string& out, const Write& write) {
  StringSink sink(out);
  std::ostream stream(&sink);
  write(stream);
}

}  // namespace

ExplainSession::ExplainSession(std::string_view input, std::string_view input_name) {
  const std::string name(input_name);
  try {
    ByteSource source(input);
    std::istream in(&source);
    InputLines& lines = lines_;
    read_input(in, store_, &lines);
    ExplainOptions options;
    // Normal forms are computed only for inputs of at most kNormalFormsBytes; larger inputs leave
    // result_.normal_forms empty.
    options.normal_forms = input.size() <= kNormalFormsBytes;
    // The digest and the document hold the compact tableau, as
    // `fdexplain --json` writes it.
    options.witness = true;
    result_ = explain(store_, options, &lines);
    write_to(errors_, [&](std::ostream& out) { write_text_warnings(out, name, result_); });
    write_to(digest_, [&](std::ostream& out) {
      write_json_digest(out, store_, result_, kListedLost, kShownCells,
                        {.cells = kDrawnCells, .columns = kDrawnColumns});
    });
    if (result_.normal_forms) {
      write_to(normal_forms_, [&](std::ostream& out) {
        TextSink sink(out);
        write_normal_forms(sink, store_, *result_.normal_forms);
      });
    }
    // The text and JSON reports are those of fdexplain without the option.
    result_.normal_forms.reset();
    write_to(text_, [&](std::ostream& out) { write_dependence_lines(out, store_, result_); });
    // dependency_lines_ records the byte length of the per-dependence lines, taken before the
    // report's end is appended.
    dependency_lines_ = text_.size();
    write_to(text_, [&](std::ostream& out) { write_report_end(out, store_, result_); });
    // status_ is set only after every step has succeeded, so any exception leaves it at 2.
    status_ = result_.preserved() ? 0 : 1;
  } catch (const std::bad_alloc&) {
    // Clearing drops any warnings written before the failure, leaving only the one trouble line.
    errors_.clear();
    write_to(errors_, [&](std::ostream& out) { write_out_of_memory(out, "fdexplain", name); });
  } catch (const std::length_error& error) {
    errors_.clear();
    write_to(errors_,
             [&](std::ostream& out) { write_too_large(out, "fdexplain", name, error.what()); });
  }
  // Outputs written before an exception may be partial; clearing them means a failed session shows
  // none of them.
  if (status_ == 2) {
    text_.clear();
    dependency_lines_ = 0;
    digest_.clear();
    normal_forms_.clear();
  }
}

ExplainSession::~ExplainSession() = default;

const std::string& ExplainSession::json_report() {
  if (!json_) {
    json_.emplace();
    // For a session in trouble the cached report stays empty but still counts as computed.
    if (status_ != 2) {
      // As `fdexplain --json` writes it, with the line of every list.
      const JsonSource source{std::nullopt, &lines_, nullptr};
      write_to(*json_,
               [&](std::ostream& out) { write_json_report(out, store_, result_, &source); });
    }
  }
  return *json_;
}

std::size_t ExplainSession::dependence_count() const {
  return status_ == 2 ? 0 : store_.dependence_count();
}

std::string ExplainSession::trace(std::size_t i) {
  if (i >= dependence_count()) {
    return {};
  }
  const std::vector<Growth> steps = tracer_.steps(i);
  std::string trace;
  write_to(trace, [&](std::ostream& out) { write_trace_steps(out, store_, steps); });
  return trace;
}

std::string ExplainSession::dependency(std::size_t i) {
  if (i >= dependence_count()) {
    return {};
  }
  const std::vector<Growth> steps = tracer_.steps(i);
  std::string entry;
  // line_of maps the dependence index to the input line that the entry reports.
  const std::size_t line = lines_.dependences.line_of(i);
  write_to(entry,
           [&](std::ostream& out) { write_json_dependence(out, store_, result_, i, steps, line); });
  return entry;
}

void ExplainSession::compute_repair() {
  if (repaired_) {
    return;
  }
  repaired_.emplace();
  // repaired_ is emplaced before the trouble check, so a failed session caches an empty repair and
  // added_ stays empty.
  if (status_ == 2) {
    return;
  }
  const Repair added = repair_of(store_, result_);
  write_to(*repaired_, [&](std::ostream& out) { write_repaired_input(out, store_, added); });
  write_to(added_, [&](std::ostream& stream) {
    TextSink out(stream);
    for (const std::vector<NameId>& component : added.added) {
      write_ids(out, store_.names(), component);
      out << '\n';
    }
  });
}

const std::string& ExplainSession::repaired_input() {
  compute_repair();
  return *repaired_;
}

const std::string& ExplainSession::added_components() {
  compute_repair();
  return added_;
}

}  // namespace fdp::web
