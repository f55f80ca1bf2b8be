/*
 * Replays the literal preservation test for one dependence and records which component added which
 * names on which pass. It stops as soon as the right side lies within Z, or when a pass changes
 * nothing.
 */
#include "reference/literal_trace.h"

#include <algorithm>
#include <iterator>

namespace fdp {
namespace {

AttributeList sorted(AttributeList list) {
  std::sort(list.begin(), list.end());
  return list;
}

// The names of a not matched one for one in b.
AttributeList minus(const AttributeList& a, const AttributeList& b) {
  // Sorting both sides lets set_difference work, and repeats are removed one for one: {a,a} minus
  // {a} leaves {a}.
  const AttributeList sa = sorted(a);
  const AttributeList sb = sorted(b);
  AttributeList out;
  std::set_difference(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(out));
  return out;
}

}  // namespace

LiteralOutcome literal_outcome(const Dependence& store, std::size_t i) {
  const std::vector<AttributeList> components = store.decomposition();
  const AttributeList x = store.to_list(store.left_sides()[i]);
  const AttributeList y = store.to_list(store.right_sides()[i]);
  LiteralOutcome outcome;
  AttributeList z = sorted(x);
  bool done = store.subset(y, z);
  for (std::size_t pass = 1; !done; ++pass) {
    const AttributeList old = z;
    // The loop leaves mid-pass once Y lies within Z, so later components record no steps.
    for (std::size_t c = 0; c < components.size() && !done; ++c) {
      const AttributeList& part = components[c];
      AttributeList grown =
          store.d_union(z, store.intersection(store.closure(store.intersection(z, part)), part));
      AttributeList added = minus(grown, z);
      z = std::move(grown);
      if (!added.empty()) {
        outcome.steps.push_back({pass, c, std::move(added)});
        done = store.subset(y, z);
      }
    }
    // An unchanged pass means the fixpoint was reached; whether Y was reached is settled after the
    // loop.
    done = done || store.equals(old, z);
  }
  outcome.preserved = store.subset(y, z);
  outcome.missing = minus(y, z);
  outcome.reached = std::move(z);
  return outcome;
}

}  // namespace fdp
