#include "core/join/chase.h"

#include <numeric>
#include <optional>
#include <vector>

#include "core/join/chase_rules.h"
#include "core/join/chaser.h"
#include "core/join/final_tableau.h"
#include "core/join/key_row.h"
#include "core/join/lone_row.h"
#include "core/join/lossless_probe.h"
#include "core/join/work_budget.h"

namespace fdp {
namespace {

// Whether the first component holds every name of every component.
bool first_component_is_all(const Dependence& store) {
  const ListStore& components = store.components();
  if (components.size() == 0) {
    return false;
  }
  std::vector<std::uint8_t> in_first(store.names().size(), 0);
  for (const NameId id : components[0]) {
    in_first[id] = 1;
  }
  for (std::size_t c = 1; c < components.size(); ++c) {
    for (const NameId id : components[c]) {
      if (in_first[id] == 0) {
        return false;
      }
    }
  }
  return true;
}

// The verdict, when known: the component a lossless join names, or nothing
// for a lossy one.
struct Decision {
  bool known = false;
  std::optional<std::size_t> component;
};

Decision decide(const Dependence& store, const ChaseRules& rules) {
  WorkBudget budget(store);
  const KeyRowSearch key = find_key_row(store, rules, budget);
  if (key.gave_up) {
    return {};
  }
  if (!key.row) {
    return {true, std::nullopt};
  }
  const std::size_t row = *key.row;
  if (completes_alone(store, rules, row, budget) || probe_lossless(store, rules)) {
    return {true, row};
  }
  Chaser chaser(store, rules, false);
  chaser.run(row);
  return {true, chaser.first_complete()};
}

JoinResult lossless(std::size_t component) {
  JoinResult result;
  result.lossless = true;
  result.component = component;
  return result;
}

// What the Chaser shows once run: the verdict, the steps, and the tableau
// the request and the verdict call for.
JoinResult result_of(const Dependence& store, Chaser& chaser, const JoinRequest& request) {
  JoinResult result;
  const std::optional<std::size_t> complete = chaser.first_complete();
  result.lossless = complete.has_value();
  result.component = complete.value_or(0);
  result.steps = chaser.take_steps(complete);
  if (result.lossless && !request.compact) {
    return result;
  }
  result.tableau = tableau_shape(store);
  if (!result.lossless) {
    result.joined.assign(result.tableau.r_columns, kDistinguished);
  }
  const bool whole = shown_whole(result.tableau.rows, result.tableau.columns.size());
  if (whole || request.compact) {
    CompactTableau compact = compact_tableau_of(chaser.classes(), store);
    if (whole) {
      result.tableau = expand(compact);
    }
    if (request.compact) {
      result.compact = std::move(compact);
    }
  }
  return result;
}

}  // namespace

JoinResult chase(const Dependence& store, bool record_steps) {
  std::vector<std::uint32_t> all(store.dependence_count());
  std::iota(all.begin(), all.end(), 0U);
  return chase(store, all, record_steps);
}

JoinResult chase(const Dependence& store, std::span<const std::uint32_t> chased,
                 bool record_steps) {
  JoinRequest request;
  request.steps = record_steps;
  return chase(store, chased, request);
}

JoinResult chase(const Dependence& store, std::span<const std::uint32_t> chased,
                 const JoinRequest& request) {
  // The first row is complete before any step when its component holds all
  // of R: no rule needs reading, and there are no steps to show.
  if (!request.compact && first_component_is_all(store)) {
    return lossless(0);
  }
  const ChaseRules rules(store, chased);
  const Decision decision = decide(store, rules);
  const bool lossy = decision.known && !decision.component;
  if (decision.known && !request.steps && !request.compact) {
    if (!lossy) {
      return lossless(*decision.component);
    }
    const Tableau shape = tableau_shape(store);
    if (!shown_whole(shape.rows, shape.columns.size())) {
      JoinResult result;
      result.tableau = shape;
      result.joined.assign(shape.r_columns, kDistinguished);
      return result;
    }
  }
  Chaser chaser(store, rules, request.steps);
  // Past the named row's completion, steps are not shown.
  chaser.run(decision.component && !request.compact ? *decision.component : Chaser::kNoRow);
  return result_of(store, chaser, request);
}

}  // namespace fdp
