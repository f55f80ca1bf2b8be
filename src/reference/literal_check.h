#pragma once

// The preservation test of a whole store, written literally with the list
// algebra of Dependence: for each dependence X->Y, z starts as X and each
// component R adds ((z ∩ R)+ ∩ R) until nothing changes; Y must lie within
// the z it reaches. Slow (every step copies and sorts lists: about
// D^2 * C * N^2 list operations for D dependences, C components, N names),
// obviously right: the reference that Dependence::check and each of the
// engine's deciders are held to. For tests and the benchmark only.

#include <cstddef>

#include "core/store/attribute_list.h"
#include "core/store/dependence.h"

namespace fdp {

// Whether the decomposition of `store` preserves every dependence; true when
// there are none. The verdict Dependence::check must give.
[[nodiscard]] bool check_literal(const Dependence& store);

// The z that check_literal grows for dependence `i` of `store`, to its
// fixpoint, in ascending byte order.
[[nodiscard]] AttributeList reach_literal(const Dependence& store, std::size_t i);

}  // namespace fdp
