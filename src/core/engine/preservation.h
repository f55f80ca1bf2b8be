#pragma once

// Preservation: the fast exact preservation test, for the whole store
// (`all_preserved`, what Dependence::check returns) and for one dependence at
// a time (`decide`, with what z reached and, on request, how it grew).
//
// Exact: the same verdict as the list algebra's test (Dependence::
// check_literal) on every input, and for each dependence the same z, since
// it runs that test on token sets (TokenSets: the k-th copy of a name is a
// token of its own, so repeated names count, the empty name is a name like
// any other and names are exact bytes) with these exact shortcuts:
// - The closure and the z loop are monotone fixpoints, so their results do
//   not depend on the order of firing or of visiting; TokenClosure and
//   ZGrowth compute them with counters and worklists.
// - Closures are taken under a cover K: the dependences, read in input order,
//   each kept unless Y lies within the closure of X under those kept before
//   it. Every dropped one follows from K, so closures under K equal closures
//   under all dependences and every z is unchanged. And the decomposition
//   preserves all dependences exactly when it preserves every one in K: if
//   each member's z holds its Y, every set the z loop leaves unchanged is
//   closed under K, hence under all dependences, so every z holds its Y.
// - X->Y with Y within X is preserved at once, since z starts as X; with
//   X ∪ Y within one component (counting repeats) it is preserved too, since
//   that component's step adds all of Y.
// - The test of a dependence stops as soon as Y lies within z.
// Held to the list algebra by tests/differential_test.cc.
//
// Cost: building is O(total names) for the token sets plus the cover (see
// core/cover.h: at most one closure per dependence, each stopping once its Y
// is reached, fewer when left sides repeat); `all_preserved` tests only the
// members of K that no shortcut decides; `decide` costs one shortcut check,
// or one ZGrowth run (see its header), plus O(k log k) for each list of k
// names it returns. Memory is linear in the input: the token sets, one rule
// list entry per left-side name in K, the cover's memo (at most the size of
// the input's id lists) and scratch sets over tokens, components and
// dependences.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/engine/stamp_set.h"
#include "core/engine/token_closure.h"
#include "core/engine/token_sets.h"
#include "core/engine/z_growth.h"
#include "core/store/dependence.h"
#include "core/store/name_table.h"

namespace fdp {

// In pass `pass` (from 1), component `component` (from 0, input order) added
// the names `added` to z. A pass is one turn of the list algebra's loop over
// all components in input order; only steps that added something are listed,
// and they are exactly the literal loop's.
struct Growth {
  std::size_t pass = 0;
  std::size_t component = 0;
  std::vector<NameId> added;  // by the names' bytes ascending, repeats kept
  bool operator==(const Growth&) const = default;
};

// What the test of one dependence X->Y found. Name lists are multisets of
// ids, by the names' bytes ascending, repeats kept, as the list algebra
// orders its results.
struct Outcome {
  bool preserved = false;
  // z where the test stopped; see `decide` for when it is filled.
  std::vector<NameId> reached;
  // Y − z: the names of Y that z lacks; empty exactly when preserved.
  std::vector<NameId> missing;
};

// Where `decide` stops growing z.
enum class Stop {
  kWhenCovered,  // right after the step with which Y first lies within z
  kAtFixpoint,   // when no component adds anything: the z of the list algebra
};

class Preservation {
 public:
  // Builds the token sets and the cover. `store` must outlive this object
  // unchanged.
  explicit Preservation(const Dependence& store);

  // Whether the decomposition preserves every dependence (true when there
  // are none): Dependence::check. Computed once, then remembered.
  bool all_preserved();

  // Tests dependence `i` alone, exactly as the list algebra does.
  // `reached` is filled for a lost dependence (then always the fixpoint), and
  // for every dependence when `trace` is given or `stop` is kAtFixpoint;
  // otherwise a preserved dependence may be decided by a shortcut and
  // `reached` stays empty. With `trace`, the steps that grew z up to where the
  // test stopped are appended to it (none when Y lies within X and `stop` is
  // kWhenCovered); the extra cost is linear in what they hold.
  Outcome decide(std::size_t i, std::vector<Growth>* trace = nullptr,
                 Stop stop = Stop::kWhenCovered);

  // The numbers of the dependences in the cover K, ascending.
  [[nodiscard]] std::span<const std::uint32_t> cover() const { return cover_; }

 private:
  bool in_one_component(std::size_t i);
  std::vector<NameId> sorted_names(std::span<const Token> tokens);
  std::vector<NameId> missing_names(std::size_t i);
  void append_trace(std::size_t i, std::vector<Growth>& trace);

  const Dependence& store_;
  TokenSets tokens_;
  TokenClosure closure_;
  ZGrowth growth_;
  std::vector<std::uint32_t> cover_;
  std::optional<bool> verdict_;

  // Scratch for in_one_component.
  StampSet in_union_;
  std::vector<Token> union_;
  StampCounters holds_;
  // Scratch for decide.
  std::vector<ZGrowth::Step> steps_;
  // The place of each name in byte order, built on first use.
  std::vector<std::uint32_t> byte_rank_;
};

}  // namespace fdp
