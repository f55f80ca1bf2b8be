/*
 * Writes the text report in two parts: each dependence's outcome with its traced growth steps,
 * then the count, the join with its chase steps and its tableau or a summary line, the normal
 * forms when present, and the verdict. StepWriter caches each component's step label, so repeated
 * trace steps copy it instead of rebuilding it.
 */
#include "core/report/text_report.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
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
  // Reusing the caller's scratch avoids an allocation per list; duplicates survive the sort, so
  // repeats are kept.
  scratch.assign(ids.begin(), ids.end());
  std::sort(scratch.begin(), scratch.end());
  write_ids(out, names, scratch);
}

// This overload allocates its own scratch, for one-off lists such as an outcome's missing and
// reached names.
void write_in_input_order(TextSink& out, const NameTable& names, std::span<const NameId> ids) {
  std::vector<NameId> scratch;
  write_in_input_order(out, names, ids, scratch);
}

// Writes the steps of the z loop, "\tpass 1: component 3 (A,B,C) added D".
// A trace names the same components in many steps, so the middle of a
// component's line, from ": component" to "added ", is made once, at its
// first step, and copied from then on.
class StepWriter {
 public:
  explicit StepWriter(const Dependence& store) : store_(store) {}

  void write(TextSink& out, std::size_t pass, std::size_t component,
             std::span<const NameId> added) {
    out << "\tpass " << pass << label(component);
    write_in_input_order(out, store_.names(), added, scratch_);
    out << '\n';
  }

 private:
  std::string_view label(std::size_t component) {
    // The tables are sized at the first label asked for, one begin and one end per component, all
    // zero.
    if (label_ends_.empty()) {
      label_begins_.assign(store_.components().size(), 0);
      label_ends_.assign(store_.components().size(), 0);
    }
    // An end of zero means not made yet; a made middle always contains ": component ", so its end
    // is never zero.
    if (label_ends_[component] == 0) {
      label_begins_[component] = labels_.size();
      labels_ += ": component ";
      labels_ += std::to_string(component + 1);
      labels_ += " (";
      const NameTable& names = store_.names();
      const auto ids = store_.components()[component];
      for (std::size_t k = 0; k < ids.size(); ++k) {
        labels_ += k == 0 ? "" : ",";
        labels_ += names.name(ids[k]);
      }
      labels_ += ") added ";
      label_ends_[component] = labels_.size();
    }
    // The view points into labels_ and is only valid until labels_ grows at another component's
    // first step, so write uses it at once.
    return std::string_view(labels_).substr(label_begins_[component],
                                            label_ends_[component] - label_begins_[component]);
  }

  const Dependence& store_;
  // Component c's middle is labels_[label_begins_[c], label_ends_[c]); an
  // end of 0 until it is made (a middle is never empty). Laid out at the
  // first step written.
  std::string labels_;
  std::vector<std::size_t> label_begins_;
  std::vector<std::size_t> label_ends_;
  std::vector<NameId> scratch_;
};

void write_steps(TextSink& out, const Dependence& store, const std::vector<Growth>& steps) {
  // A fresh writer per call, so labels are made again for each list of steps passed in.
  StepWriter writer(store);
  for (const Growth& step : steps) {
    writer.write(out, step.pass, step.component, step.added);
  }
}

void write_outcome(TextSink& out, const Dependence& store, std::size_t i, const Outcome& outcome) {
  out << (outcome.preserved ? "preserved\t" : "lost\t");
  write_dependence(out, store, i);
  // Only a lost dependence carries its missing and reached names, each written in input order.
  if (!outcome.preserved) {
    out << "\tmissing: ";
    write_in_input_order(out, store.names(), outcome.missing);
    out << "\treached: ";
    write_in_input_order(out, store.names(), outcome.reached);
  }
  out << '\n';
}

void write_chase_steps(TextSink& out, const Dependence& store, const ChaseSteps& steps) {
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const ChaseStep step = steps[s];
    out << '\t';
    write_dependence(out, store, step.dependence);
    // Rows are held from 0 and written from 1; e.g. rows 0 and 1 print as "rows 1 and 2".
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
    // A lossless join shows no tableau here; a lossy one shows the whole table only within
    // shown_whole's limits, else one summary line.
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
  // One writer serves every dependence, so a label made at a component's first step in any trace
  // is reused by all later dependences.
  StepWriter steps_out(store);
  for (std::size_t i = 0; i < result.outcomes.size(); ++i) {
    write_outcome(out, store, i, result.outcomes[i]);
    // Without the trace, traces is empty and only the outcome lines are written.
    if (result.traces.empty()) {
      continue;
    }
    const std::span<const TraceBook::Step> steps = result.traces.steps(i);
    for (std::size_t s = 0; s < steps.size(); ++s) {
      // Each step's added names come from the trace book by dependence and step index, not from
      // the step itself.
      steps_out.write(out, steps[s].pass, steps[s].component, result.traces.added(i, s));
    }
  }
}

void write_report_end(std::ostream& stream, const Dependence& store, const Explanation& result) {
  TextSink out(stream);
  // The empty line separates the dependence lines from the rest, which ends with the verdict from
  // result.preserved().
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
    // join.component is held from 0; e.g. 0 prints "component 1" followed by that component's
    // names.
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
