// Dependence::check is declared with the store, which all the core stands
// on, and defined here with the engine it runs, so that the store includes
// nothing above it.

#include "core/engine/preservation.h"
#include "core/store/dependence.h"

namespace fdp {

bool Dependence::check() const {
  // With nothing to preserve there is nothing to build: a decomposition of
  // millions of names answers at once.
  return dependence_count() == 0 || Preservation(*this).all_preserved();
}

}  // namespace fdp
