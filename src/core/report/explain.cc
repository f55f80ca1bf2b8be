/*
 * Builds fdexplain's text report by deciding each dependence with one Preservation test made over
 * the store. A lost dependence's line carries its missing and reached names. With the trace on,
 * each line is followed by the steps the test recorded. Counts kept along the way give the closing
 * totals and the verdict.
 */
#include "core/report/explain.h"

#include <algorithm>
#include <vector>

#include "core/report/echo.h"
#include "core/engine/preservation.h"

namespace fdp {
namespace {

// Ids are numbered in order of first appearance, so ascending ids put a list
// in input order.
void write_in_input_order(std::ostream& out, const NameTable& names, std::vector<NameId> ids) {
  std::sort(ids.begin(), ids.end());
  write_ids(out, names, ids);
}

void write_steps(std::ostream& out, const Dependence& store, const std::vector<Growth>& steps) {
  for (const Growth& step : steps) {
    // Components are stored from 0 and shown from 1, as in the input file.
    out << "\tpass " << step.pass << ": component " << step.component + 1 << " (";
    write_ids(out, store.names(), store.components()[step.component]);
    out << ") added ";
    write_in_input_order(out, store.names(), step.added);
    out << '\n';
  }
}

}  // namespace

ExplainCounts write_explanation(std::ostream& out, const Dependence& store, bool trace) {
  ExplainCounts counts;
  Preservation test(store);
  std::vector<Growth> steps;
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    // Cleared for each dependence so earlier steps are not written again. Without the trace,
    // decide gets a null pointer, the list stays empty and write_steps writes nothing.
    steps.clear();
    const Outcome outcome = test.decide(i, trace ? &steps : nullptr);
    out << (outcome.preserved ? "preserved\t" : "lost\t");
    write_dependence(out, store, i);
    if (outcome.preserved) {
      ++counts.preserved;
    } else {
      ++counts.lost;
      out << "\tmissing: ";
      write_in_input_order(out, store.names(), outcome.missing);
      out << "\treached: ";
      write_in_input_order(out, store.names(), outcome.reached);
    }
    out << '\n';
    write_steps(out, store, steps);
  }
  // The verdict depends only on whether any dependence was lost.
  out << '\n'
      << counts.preserved << " preserved, " << counts.lost << " lost\n"
      << verdict_text(counts.lost == 0) << '\n';
  return counts;
}

}  // namespace fdp
