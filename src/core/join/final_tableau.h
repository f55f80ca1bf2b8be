#pragma once

// compact_tableau_of: the tableau a chase holds in its symbol classes, as a
// CompactTableau (core/tableau/compact_tableau.h): the distinguished cells
// and the classes of two cells or more; cells never made hold symbols of
// their own.
//
// Cost: O(k log k) time and O(k) memory for the k made cells.

#include "core/join/symbol_classes.h"
#include "core/store/dependence.h"
#include "core/tableau/compact_tableau.h"

namespace fdp {

// `classes` must be those of a chase of `store`'s tableau.
CompactTableau compact_tableau_of(SymbolClasses& classes, const Dependence& store);

}  // namespace fdp
