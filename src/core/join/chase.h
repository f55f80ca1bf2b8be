#pragma once

// chase: the fast exact lossless-join test of a store (the tableau and what
// lossless means: core/join/join_result.h).
//
// Exact: on every input the same JoinResult as the chase written straight
// from the definition (literal_chase, reference/literal_chase.h), the steps
// aside: those are a valid chase that ends in that tableau, though another
// exact chase may take other steps. Held to it by tests/join_test.cc and
// fuzz/pipeline_fuzzer.cc.
//
// How: it decides first and builds a tableau only when one is written.
// 1. When the first component holds all of R, the join is lossless at once.
// 2. find_key_row (core/join/key_row.h) finds the first row whose closure
//    holds R; with none, the join is lossy.
// 3. Else that row is the one a lossless join completes first, and the join
//    is lossless as soon as that row is shown complete: by completes_alone
//    (core/join/lone_row.h), which follows the row alone through the
//    others' starting rows; by lossless_probe (core/join/lossless_probe.h)
//    for stores of at most 64 names; or else by the Chaser
//    (core/join/chaser.h), stopped as soon as the row is complete, lossy
//    when it reaches its fixpoint without.
// 4. The Chaser runs to build what is asked for: the steps (stopped at the
//    named row's completion when lossless), the final tableau when lossy and
//    small enough to be shown whole (shown_whole), and the compact form of
//    the final tableau when asked for (to the fixpoint, lossless or lossy).
//    A large lossy tableau not asked for is not built: the result holds
//    its columns and rows only.
//
// Cost: the decision is linear in the input on the shapes where steps 2 and
// 3 answer (a path of components, a hub with spokes, a design whose first
// component is a key), each held to a budget of a constant times the input
// past which the Chaser decides. The Chaser's cost (chaser.h) is linear in
// the cells it makes, which a chase to the fixpoint can make rows times
// columns of (n^2 / 2 on a path of n components). Memory: linear in the
// input, plus the Chaser's cells when it runs, plus the result: the
// recorded steps, and a shown tableau (at most kShownRows times
// kShownColumns symbols) or the compact form.

#include <cstdint>
#include <span>

#include "core/join/join_result.h"
#include "core/store/dependence.h"

namespace fdp {

struct JoinRequest {
  // Fill JoinResult::steps.
  bool steps = false;
  // Fill JoinResult::compact, and JoinResult::tableau even when lossless.
  bool compact = false;
};

// Chases the tableau of `store` with every dependence; with `record_steps`,
// fills JoinResult::steps.
JoinResult chase(const Dependence& store, bool record_steps);

// The same, chasing only the dependences numbered `chased` (each once). The
// result is the same as with all of them (steps aside, which then cite only
// those) when they imply every dependence of `store` taken as sets of names;
// Preservation::cover() does.
JoinResult chase(const Dependence& store, std::span<const std::uint32_t> chased, bool record_steps);
JoinResult chase(const Dependence& store, std::span<const std::uint32_t> chased,
                 const JoinRequest& request);

}  // namespace fdp
