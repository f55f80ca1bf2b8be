#pragma once

// Inputs shaped like the dependency sets that data-profiling tools mine from
// real tables, written in the tool's input syntax and reproducible from a
// seed. Attributes are named a0, a1, ...
//
// The dependences are drawn at random as such tools report them: one name on
// the right, a left side of `fewest_left` to `most_left` other names, and no
// left side that contains, or lies within, another with the same right side
// (each is minimal among those drawn). They are written in the order drawn.
// The decompositions are the two that designers make of such sets:
// - synthesized: a 3NF synthesis from a minimal cover of them, one component
//   per left side of the cover with its right sides, plus a key when no
//   component holds one. Every dependence is preserved, but most lie in no
//   one component and follow only from the cover.
// - split: repeated splitting of a component R on a violation X->A (X does
//   not determine all of R) into X ∪ A and R − A, until `components` exist.
//   Most dependences are lost.
// - wide: one component holding every attribute; every dependence lies in it.

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace fdp::bench {

enum class Decomposition { kSynthesized, kSplit, kWide };

// The most attributes a mined shape has.
constexpr std::size_t kMostMinedAttributes = 512;

struct MinedShape {
  std::size_t attributes = 20;  // at most kMostMinedAttributes
  std::size_t dependences = 5000;
  std::size_t fewest_left = 3;
  std::size_t most_left = 9;
  Decomposition decomposition = Decomposition::kSynthesized;
  std::size_t components = 17;  // for kSplit: stop at this many
  std::uint64_t seed = 1;
};

// What write_mined wrote.
struct MinedCounts {
  std::size_t components = 0;
  std::size_t dependences = 0;
  std::size_t cover = 0;  // the minimal cover's size (kSynthesized only)
};

MinedCounts write_mined(std::ostream& out, const MinedShape& shape);

// `shape` over `attributes` attributes (at most kMostMinedAttributes), with
// left sides of kWideFewestLeft to kWideMostLeft names: on tables this wide,
// random left sides of more names rarely meet, so closures would end at once.
constexpr std::size_t kWideFewestLeft = 2;
constexpr std::size_t kWideMostLeft = 4;
MinedShape wide_mined_shape(MinedShape shape, std::size_t attributes);

// One component holding a0 .. a(n-1), then the chain a0->a1, a1->a2, ...,
// a(n-2)->a(n-1), then ai->a(n-1) for every i below n-2: 2n-3 dependences,
// each inside the component, some implied only through the whole chain.
void write_chain(std::ostream& out, std::size_t attributes);

}  // namespace fdp::bench
