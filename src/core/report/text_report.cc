#include "core/report/text_report.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/report/echo.h"
#include "core/report/tableau_text.h"
#include "core/report/text_normal_forms.h"
#include "core/store/verdict.h"

namespace fdp {
namespace {

// Ids are numbered in order of first appearance, so ascending ids put a list
// in input order. `scratch` holds the sorted copy.
void write_in_input_order(TextSink& out, const NameTable& names, std::span<const NameId> ids,
                          std::vector<NameId>& scratch) {
  scratch.assign(ids.begin(), ids.end());
  std::sort(scratch.begin(), scratch.end());
  write_ids(out, names, scratch);
}

void write_in_input_order(TextSink& out, const NameTable& names, std::span<const NameId> ids) {
  std::vector<NameId> scratch;
  write_in_input_order(out, names, ids, scratch);
}

void write_step(TextSink& out, const Dependence& store, std::size_t pass, std::size_t component,
                std::span<const NameId> added, std::vector<NameId>& scratch) {
  out << "\tpass " << pass << ": component " << component + 1 << " (";
  write_ids(out, store.names(), store.components()[component]);
  out << ") added ";
  write_in_input_order(out, store.names(), added, scratch);
  out << '\n';
}

void write_steps(TextSink& out, const Dependence& store, const std::vector<Growth>& steps) {
  std::vector<NameId> scratch;
  for (const Growth& step : steps) {
    write_step(out, store, step.pass, step.component, step.added, scratch);
  }
}

void write_outcome(TextSink& out, const Dependence& store, std::size_t i, const Outcome& outcome) {
  out << (outcome.preserved ? "preserved\t" : "lost\t");
  write_dependence(out, store, i);
  if (!outcome.preserved) {
    out << "\tmissing: ";
    write_in_input_order(out, store.names(), outcome.missing);
    out << "\treached: ";
    write_in_input_order(out, store.names(), outcome.reached);
  }
  out << '\n';
}

void write_chase_steps(TextSink& out, const Dependence& store,
                       const std::vector<ChaseStep>& steps) {
  for (const ChaseStep& step : steps) {
    out << '\t';
    write_dependence(out, store, step.dependence);
    out << ": rows " << step.first + 1 << " and " << step.second + 1 << " agree on ";
    write_ids(out, store.names(), step.agreed);
    out << '\n';
  }
}

// A tableau too large to read is summarised in one line.
void write_tableau_summary(TextSink& out, const Tableau& tableau) {
  out << "\ttableau of " << tableau.rows << (tableau.rows == 1 ? " row and " : " rows and ")
      << tableau.columns.size() << (tableau.columns.size() == 1 ? " column" : " columns")
      << ", too large to show: --tableau FILE writes it whole\n";
}

void write_join(TextSink& out, const Dependence& store, const JoinResult& join) {
  write_join_line(out, store, join);
  write_chase_steps(out, store, join.steps);
  if (!join.lossless) {
    if (shown_whole(join.tableau.rows, join.tableau.columns.size())) {
      write_tableau_text(out, store, join);
    } else {
      write_tableau_summary(out, join.tableau);
    }
  }
}

}  // namespace

void write_text_report(std::ostream& stream, const Dependence& store, const Explanation& result) {
  write_dependence_lines(stream, store, result);
  write_report_end(stream, store, result);
}

void write_dependence_lines(std::ostream& stream, const Dependence& store,
                            const Explanation& result) {
  TextSink out(stream);
  std::vector<NameId> scratch;
  for (std::size_t i = 0; i < result.outcomes.size(); ++i) {
    write_outcome(out, store, i, result.outcomes[i]);
    if (result.traces.empty()) {
      continue;
    }
    const std::span<const TraceBook::Step> steps = result.traces.steps(i);
    for (std::size_t s = 0; s < steps.size(); ++s) {
      write_step(out, store, steps[s].pass, steps[s].component, result.traces.added(i, s), scratch);
    }
  }
}

void write_report_end(std::ostream& stream, const Dependence& store, const Explanation& result) {
  TextSink out(stream);
  out << '\n';
  write_count_line(out, result.counts);
  write_join(out, store, result.join);
  if (result.normal_forms) {
    write_normal_forms(out, store, *result.normal_forms);
  }
  out << std::string_view(verdict_text(result.preserved())) << '\n';
}

void write_count_line(TextSink& out, const ExplainCounts& counts) {
  out << counts.preserved << " preserved, " << counts.lost << " lost\n";
}

void write_join_line(TextSink& out, const Dependence& store, const JoinResult& join) {
  if (join.lossless) {
    out << "join: lossless\tcomponent " << join.component + 1 << " (";
    write_ids(out, store.names(), store.components()[join.component]);
    out << ")\n";
  } else {
    out << "join: lossy\n";
  }
}

void write_trace_steps(std::ostream& stream, const Dependence& store,
                       const std::vector<Growth>& steps) {
  TextSink out(stream);
  write_steps(out, store, steps);
}

}  // namespace fdp
