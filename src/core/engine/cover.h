#pragma once

// The cover K of a store's dependences: read in input order, each one is
// kept unless the ones kept before it imply it (Y lies within the closure of
// X under them). Each dropped dependence follows from K, so closures under K
// equal closures under all dependences.
//
// Exact, and cheap when left sides repeat: a left side met again first asks
// what its earlier closures reached, kept as a bit set over the tokens.
// Closures only grow as K grows, so what they reached is still reached and a
// Y within it is implied; a closure that ran to its end while K has not
// grown since answers "not implied" too. A left side that misses twice while
// K is unchanged gets its whole closure at once, which answers every later
// query exactly until K grows.
//
// Cost: at most one closure (TokenClosure::reach, stopping once Y is
// reached) per dependence, plus for each left side at most one whole closure
// per size of K; many dependences with one left side, implied through long
// derivations, thus cost about one closure between them, not one each. The
// bit sets are kept only while there are at most 4096 tokens, and take at
// most as much memory as the input's lists of name ids.

#include <cstdint>
#include <vector>

#include "core/engine/token_closure.h"
#include "core/engine/token_sets.h"

namespace fdp {

// Adds the members of K to the rules of `closure` (which must have none) and
// returns their numbers, ascending.
std::vector<std::uint32_t> build_cover(const TokenSets& tokens, TokenClosure& closure);

}  // namespace fdp
