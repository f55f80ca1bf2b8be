#pragma once

// Inputs whose lossless-join test is the hard part, in the tool's input
// syntax: every dependence lies within one component, so preservation is
// decided at once and the chase is what costs.
//
// - A path of `components` components ai,ai+1 with ai->ai+1: lossless, the
//   first row reaching the end one link at a time, while a chase that
//   applies each dependence to every row that agrees on its left side fills
//   half the tableau. With `every_other`, only the links from an even ai:
//   lossy, and no row's closure holds R.
// - A star: a hub component of ten names h0..h9, and `spokes` components
//   hk,si, each hub name k drawn from a seeded generator, with hk->si: the
//   hub row gains one spoke per dependence, while each dependence makes all
//   the spokes of its hub name agree. With `every_other`, only the odd
//   spokes have their dependence: lossy.

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace fdp::bench {

void write_join_path(std::ostream& out, std::size_t components, bool every_other);

void write_join_star(std::ostream& out, std::size_t spokes, bool every_other,
                     std::uint64_t seed = 1);

}  // namespace fdp::bench
