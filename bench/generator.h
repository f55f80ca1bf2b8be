#pragma once

// Input files for the benchmarks, written in the tool's own input syntax and
// reproducible from a seed.
//
// A design hides a set B of base rules: each lies within one component, so
// it is preserved, and points "forward" (its right side follows every name of
// its left side in attribute order), so closures reach part of the schema,
// not all of it. Every other dependence follows from B, which makes every
// dependence of the file preserved:
// - within ones: X inside one component, Y ⊆ closure_B(X) in that component;
// - crossing ones: Y ⊆ closure_B(X) outside every component that holds X,
//   so X ∪ Y lies in no component and only a chain of base rules through
//   other components, in several steps of the test, reaches Y.
// All lines (B included) are shuffled, so a crossing dependence often comes
// before the base rules that imply it. Components are windows of the
// attribute order, each overlapping its neighbours by half, listed in
// shuffled order so that z needs several passes.

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace fdp::bench {

struct DesignShape {
  std::size_t attributes = 120;
  std::size_t components = 20;
  std::size_t dependences = 200000;
  std::size_t base_per_component = 8;
  // The share of crossing dependences.
  double crossing = 0.15;
  std::uint64_t seed = 1;
};

// What write_design wrote.
struct DesignCounts {
  std::size_t base = 0;
  std::size_t within = 0;
  std::size_t crossing = 0;
};

DesignCounts write_design(std::ostream& out, const DesignShape& shape);

// A path of `attributes` names a0, a1, ...: components ai,ai+1 in reverse
// order, dependences ai->ai+1 in order and one a0->a(n-1) last, which the
// literal loop needs a pass per step for.
void write_path(std::ostream& out, std::size_t attributes);

// The worst family the fast test knows: the path's components ai,ai+1 in
// order, the dependences ai->ai+1 and, for every i, ai->a(n-1), each implied
// only through the whole rest of the path, so the test of each grows z
// through n - i components: quadratic in n.
void write_path_to_end(std::ostream& out, std::size_t attributes);

// Its twin with two-name left sides, over `attributes` names a0, b0, a1,
// b1, ...: components ai,bi,ai+1,bi+1 in order, the dependences
// ai,bi->ai+1,bi+1 and, for every i, ai,bi->a(n-1), n being the number of
// pairs.
void write_pair_path_to_end(std::ostream& out, std::size_t attributes);

}  // namespace fdp::bench
