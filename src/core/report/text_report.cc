#include "core/report/text_report.h"

#include <algorithm>
#include <vector>

#include "core/report/echo.h"

namespace fdp {
namespace {

// Ids are numbered in order of first appearance, so ascending ids put a list
// in input order.
void write_in_input_order(TextSink& out, const NameTable& names, std::vector<NameId> ids) {
  std::sort(ids.begin(), ids.end());
  write_ids(out, names, ids);
}

void write_steps(TextSink& out, const Dependence& store, const std::vector<Growth>& steps) {
  for (const Growth& step : steps) {
    out << "\tpass " << step.pass << ": component " << step.component + 1 << " (";
    write_ids(out, store.names(), store.components()[step.component]);
    out << ") added ";
    write_in_input_order(out, store.names(), step.added);
    out << '\n';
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

}  // namespace

void write_text_report(std::ostream& stream, const Dependence& store, const Explanation& result) {
  TextSink out(stream);
  for (std::size_t i = 0; i < result.outcomes.size(); ++i) {
    write_outcome(out, store, i, result.outcomes[i]);
    if (!result.traces.empty()) {
      write_steps(out, store, result.traces[i]);
    }
  }
  out << '\n'
      << result.counts.preserved << " preserved, " << result.counts.lost << " lost\n"
      << std::string_view(verdict_text(result.preserved())) << '\n';
}

}  // namespace fdp
