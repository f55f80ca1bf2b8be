// The list algebra of Dependence, written as plainly as it is defined: sorted
// copies and merge walks. It is the reference the fast test is held to, so it
// favours being obviously right over being fast.

#include <algorithm>
#include <iterator>

#include "core/store/dependence.h"

namespace fdp {
namespace {

// The names of a not matched one for one in b; both sorted.
AttributeList difference_of_sorted(const AttributeList& a, const AttributeList& b) {
  AttributeList out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

}  // namespace

AttributeList Dependence::intersection(AttributeList a, AttributeList b) const {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  AttributeList out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

AttributeList Dependence::d_union(AttributeList a, AttributeList b) const {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  AttributeList out;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

bool Dependence::subset(AttributeList a, AttributeList b) const {
  if (a.empty()) {
    return true;
  }
  if (a.size() > b.size()) {
    return false;
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return difference_of_sorted(a, b).empty();
}

bool Dependence::equals(AttributeList a, AttributeList b) const {
  if (a.size() != b.size()) {
    return false;
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  AttributeList out;
  std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out.empty();
}

AttributeList Dependence::closure_under(AttributeList x,
                                        const std::vector<DependencePair>& deps) const {
  for (;;) {
    const AttributeList snapshot = x;
    for (const auto& [left, right] : deps) {
      if (subset(left, snapshot)) {
        x = d_union(x, right);
      }
    }
    if (equals(snapshot, x)) {
      return x;
    }
  }
}

AttributeList Dependence::closure(AttributeList x) const {
  return closure_under(std::move(x), dependences());
}

AttributeList Dependence::reach_under(AttributeList x, const std::vector<DependencePair>& deps,
                                      const std::vector<AttributeList>& components) const {
  AttributeList z = std::move(x);
  for (;;) {
    const AttributeList old = z;
    for (const AttributeList& component : components) {
      z = d_union(z, intersection(closure_under(intersection(z, component), deps), component));
    }
    if (equals(old, z)) {
      return z;
    }
  }
}

AttributeList Dependence::reach_literal(std::size_t i) const {
  // d_union sorts; a z that never grew comes back as X was given.
  AttributeList z = reach_under(to_list(left_sides_[i]), dependences(), decomposition());
  std::sort(z.begin(), z.end());
  return z;
}

bool Dependence::check_literal() const {
  const std::vector<DependencePair> deps = dependences();
  const std::vector<AttributeList> components = decomposition();
  return std::all_of(deps.begin(), deps.end(), [&](const DependencePair& dependence) {
    return subset(dependence.second, reach_under(dependence.first, deps, components));
  });
}

}  // namespace fdp
