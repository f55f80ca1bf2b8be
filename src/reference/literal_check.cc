/*
 * Decides dependence preservation literally. reach_under grows a set through each component's
 * restricted closure until a full round adds nothing. check_literal requires every right side to
 * lie within what its left side reaches, and reach_literal returns the grown set for one
 * dependence.
 */
#include "reference/literal_check.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace fdp {
namespace {

// x grown by the components until no component adds anything.
AttributeList reach_under(const Dependence& store, AttributeList x,
                          const std::vector<DependencePair>& deps,
                          const std::vector<AttributeList>& components) {
  AttributeList z = std::move(x);
  for (;;) {
    const AttributeList old = z;
    for (const AttributeList& component : components) {
      z = store.d_union(
          z, store.intersection(store.closure_under(store.intersection(z, component), deps),
                                component));
    }
    // The comparison is made after a full round over all components, so a name added by a later
    // component can feed earlier ones on the next round.
    if (store.equals(old, z)) {
      return z;
    }
  }
}

}  // namespace

AttributeList reach_literal(const Dependence& store, std::size_t i) {
  // d_union sorts; a z that never grew comes back as X was given.
  AttributeList z = reach_under(store, store.to_list(store.left_sides()[i]), store.dependences(),
                                store.decomposition());
  std::sort(z.begin(), z.end());
  return z;
}

bool check_literal(const Dependence& store) {
  const std::vector<DependencePair> deps = store.dependences();
  const std::vector<AttributeList> components = store.decomposition();
  return std::all_of(deps.begin(), deps.end(), [&](const DependencePair& dependence) {
    return store.subset(dependence.second, reach_under(store, dependence.first, deps, components));
  });
}

}  // namespace fdp
