#include "web/explain_session.h"

#include <new>
#include <sstream>
#include <stdexcept>

#include "core/input/input_lines.h"
#include "core/input/input_reader.h"
#include "core/repair/repair.h"
#include "core/report/echo.h"
#include "core/report/json_report.h"
#include "core/report/repaired_input.h"
#include "core/report/text_report.h"
#include "core/report/text_sink.h"
#include "core/report/text_warnings.h"

namespace fdp::web {

ExplainSession::ExplainSession(std::string_view input, std::string_view input_name) {
  const std::string name(input_name);
  try {
    // A stream over a copy: read_input reads any istream, and a copy of the
    // input costs far less than explaining it.
    std::istringstream in{std::string(input)};
    InputLines lines;
    read_input(in, store_, &lines);
    ExplainOptions options;
    result_ = explain(store_, options, &lines);
    std::ostringstream warnings;
    write_text_warnings(warnings, name, result_);
    errors_ = std::move(warnings).str();
    std::ostringstream text;
    write_text_report(text, store_, result_);
    text_ = std::move(text).str();
    std::ostringstream json;
    write_json_report(json, store_, result_);
    json_ = std::move(json).str();
    status_ = result_.preserved() ? 0 : 1;
  } catch (const std::bad_alloc&) {
    errors_ = "fdexplain: not enough memory for input '" + name + "'\n";
  } catch (const std::length_error& error) {
    errors_ = "fdexplain: input '" + name + "' is too large: " + error.what() + "\n";
  }
  if (status_ == 2) {
    text_.clear();
    json_.clear();
  }
}

ExplainSession::~ExplainSession() = default;

std::size_t ExplainSession::dependence_count() const {
  return status_ == 2 ? 0 : store_.dependence_count();
}

std::string ExplainSession::trace(std::size_t i) {
  if (i >= dependence_count()) {
    return {};
  }
  if (!tracer_) {
    tracer_ = std::make_unique<Preservation>(store_);
  }
  std::vector<Growth> steps;
  tracer_->decide(i, &steps);
  std::ostringstream out;
  write_trace_steps(out, store_, steps);
  return std::move(out).str();
}

void ExplainSession::compute_repair() {
  if (repaired_) {
    return;
  }
  repaired_.emplace();
  if (status_ == 2) {
    return;
  }
  const Repair added = repair(store_, result_);
  std::ostringstream file;
  write_repaired_input(file, store_, added);
  *repaired_ = std::move(file).str();
  std::ostringstream lines;
  {
    TextSink out(lines);
    for (const std::vector<NameId>& component : added.added) {
      write_ids(out, store_.names(), component);
      out << '\n';
    }
  }
  added_ = std::move(lines).str();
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
