/*
 * Writes, for each dependence in store order, its literal outcome: preserved, or lost with the
 * names z missed and reached. With `trace` it adds each step that grew z. It ends with the two
 * counts and the verdict text and returns the counts.
 */
#include "core/explain.h"

#include <algorithm>
#include <vector>

#include "core/echo.h"
#include "core/literal_trace.h"

namespace fdp {
namespace {

// Names as ids in order of first appearance in the input, repeats kept.
std::vector<NameId> ids_of(const NameTable& names, const AttributeList& list) {
  std::vector<NameId> ids;
  ids.reserve(list.size());
  for (const std::string& name : list) {
    // Each name must be in the table, since the found id is dereferenced unchecked.
    ids.push_back(*names.find(name));
  }
  // The ids are written in ascending id order, whatever order the list held.
  std::sort(ids.begin(), ids.end());
  return ids;
}

void write_steps(std::ostream& out, const Dependence& store,
                 const std::vector<LiteralStep>& steps) {
  const NameTable& names = store.names();
  for (const LiteralStep& step : steps) {
    // Components are printed from 1, while step.component counts from 0.
    out << "\tpass " << step.pass << ": component " << step.component + 1 << " (";
    write_ids(out, names, store.components()[step.component]);
    out << ") added ";
    write_ids(out, names, ids_of(names, step.added));
    out << '\n';
  }
}

}  // namespace

ExplainCounts write_explanation(std::ostream& out, const Dependence& store, bool trace) {
  ExplainCounts counts;
  const NameTable& names = store.names();
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    const LiteralOutcome outcome = literal_outcome(store, i);
    out << (outcome.preserved ? "preserved\t" : "lost\t");
    write_dependence(out, store, i);
    if (outcome.preserved) {
      ++counts.preserved;
    } else {
      ++counts.lost;
      out << "\tmissing: ";
      write_ids(out, names, ids_of(names, outcome.missing));
      out << "\treached: ";
      write_ids(out, names, ids_of(names, outcome.reached));
    }
    out << '\n';
    if (trace) {
      write_steps(out, store, outcome.steps);
    }
  }
  out << '\n'
      << counts.preserved << " preserved, " << counts.lost << " lost\n"
      << verdict_text(counts.lost == 0) << '\n';
  return counts;
}

}  // namespace fdp
