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

}  // namespace fdp
