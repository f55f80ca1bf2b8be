// The list algebra of Dependence, written as plainly as it is defined: sorted
// copies and merge walks. It is the reference the fast test is held to, so it
// favours being obviously right over being fast.

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/store/dependence.h"

namespace fdp {
namespace {

// Whether every name of a is matched one for one in `sorted`, which is in
// ascending order: std::includes counts repeats so.
bool within_sorted(AttributeList a, const AttributeList& sorted) {
  std::sort(a.begin(), a.end());
  return std::includes(sorted.begin(), sorted.end(), a.begin(), a.end());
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
  std::sort(b.begin(), b.end());
  return within_sorted(std::move(a), b);
}

bool Dependence::equals(AttributeList a, AttributeList b) const {
  if (a.size() != b.size()) {
    return false;
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

AttributeList Dependence::closure_under(AttributeList x,
                                        const std::vector<DependencePair>& deps) const {
  for (;;) {
    // The x the pass started with, sorted once for all of the pass's tests.
    AttributeList snapshot = x;
    std::sort(snapshot.begin(), snapshot.end());
    for (const auto& [left, right] : deps) {
      if (left.size() <= snapshot.size() && within_sorted(left, snapshot)) {
        x = d_union(std::move(x), right);
      }
    }
    if (equals(std::move(snapshot), x)) {
      return x;
    }
  }
}

AttributeList Dependence::closure(AttributeList x) const {
  return closure_under(std::move(x), dependences());
}

}  // namespace fdp
