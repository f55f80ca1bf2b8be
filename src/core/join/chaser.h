#pragma once

// Chaser: the chase of a store's tableau over symbol classes, to its
// fixpoint or until a given row is complete; what chase() (core/join/chase.h)
// runs when the tableau itself, or the steps, are wanted, or when nothing
// cheaper decides.
//
// How: the symbols are a union-find over the cells (SymbolClasses), and the
// dependences wait on a worklist. Each is applied once to start with and
// then again only when a class in a column of its left side X grew, since
// only then can two more rows agree on all of X. Applying X->Y takes the
// column of X with the fewest made cells (a row whose cell there was never
// made agrees with no other row on it), groups those cells' rows that have
// made cells in all of X by their symbols there (AgreeingRows), and makes
// the first row of each group agree with each other one on Y (on a tableau
// that keeps its distinguished rows, skipping each row that, like the first,
// is distinguished in all of Y: they agree there already). A one-name X
// does better: its column's classes are already the groups, and once
// applied, every class there agrees on Y, so a later union of two classes
// only needs one row of each made to agree, not the column scanned again.
// The order is fixed (every rule in order, then what the unions woke, pairs
// before whole rules), so the steps are the same on every run. A union in a
// column finds what it wakes from a bit per rule waiting on the column
// (those already queued are clear).
//
// Cost: O(N log N) to set up, N being the names of the components and of
// the rules. Applying a many-name X->Y costs what AgreeingRows::find does
// (O(k |X| + k log k) for the k made cells in the sparsest column of X, or
// on a small tableau the k cells of X not distinguished), plus its unions;
// it is applied at most once plus once per union in a column of X. A
// one-name X costs O(k) once, then O(|Y|) per union in its column. A union
// costs O(w / 64) for the w rules waiting on its column, plus those it
// wakes. There are fewer unions than made cells, and those are at most
// rows times columns: usually far fewer, but a chain of n two-name
// components, each name determining the next, makes n^2 / 2 at the
// fixpoint. Memory: linear in N and in the made cells
// (SymbolClasses), and each recorded step the names it lists.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include "core/join/agreeing_rows.h"
#include "core/join/bit_words.h"
#include "core/join/chase_rules.h"
#include "core/join/join_result.h"
#include "core/join/symbol_classes.h"
#include "core/store/dependence.h"

namespace fdp {

class Chaser {
 public:
  static constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();

  // `store` and `rules` must outlive this object. Throws std::length_error
  // past 2^32 - 1 components.
  Chaser(const Dependence& store, const ChaseRules& rules, bool record_steps);

  // Chases to the fixpoint, or until row `stop_row` is distinguished in
  // every column of R (kNoRow: to the fixpoint).
  void run(std::size_t stop_row = kNoRow);

  // The first row, in input order, that is complete so far; when the chase
  // ran to its fixpoint, the one JoinResult::component names.
  [[nodiscard]] std::optional<std::size_t> first_complete() const;
  // The steps taken, up to the one after which `row` was complete when it
  // is; all of them otherwise. Moves them out.
  ChaseSteps take_steps(std::optional<std::size_t> row);
  [[nodiscard]] SymbolClasses& classes() { return classes_; }

 private:
  // Rows a and b of one class of the column of rule's one-name left side.
  struct Pair {
    std::uint32_t rule;
    std::uint32_t a;
    std::uint32_t b;
  };

  void seed_rows();
  void wake(std::uint32_t k) {
    if (queued_[k] == 0) {
      queued_[k] = 1;
      pending_.push_back(k);
      for (const std::size_t place : rules_.left_places(k)) {
        clear_bit(wakeable_, place);
      }
    }
  }
  void take_pending(std::uint32_t k);
  void apply(std::uint32_t k);
  [[nodiscard]] bool distinguished_in_right(std::uint32_t row, std::uint32_t k) const;
  void equate(std::uint32_t first, std::uint32_t second, std::uint32_t k);
  void after_union(std::uint32_t first, std::uint32_t second, NameId name);
  [[nodiscard]] bool stopped() const {
    return stop_row_ != kNoRow && complete_after_[stop_row_] != kNever;
  }

  static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

  const Dependence& store_;
  const ChaseRules& rules_;
  SymbolClasses classes_;
  bool record_steps_;
  std::size_t stop_row_ = kNoRow;

  // Rules to apply whole, each queued at most once. A rule with a one-name
  // left side is applied whole once; after that every class of that column
  // agrees on its Y, so a union of two classes there only needs one row of
  // each made to agree (a Pair), not the column scanned again.
  std::deque<std::uint32_t> pending_;
  std::vector<std::uint8_t> queued_;
  std::deque<Pair> pairs_;
  // Over the places of ChaseRules::waiting_begin: a union in a column wakes
  // the rules at its wakeable places (those neither queued nor one-name and
  // applied) and pairs up the rules at its paired places (one-name and
  // applied), so it reads a bit per rule waiting on the column, not the
  // rule.
  std::vector<std::uint64_t> wakeable_;
  std::vector<std::uint64_t> paired_;
  bool started_ = false;

  // Per row: its distinguished cells (all in columns of R), and the number
  // of steps taken when it first was distinguished in all of R.
  std::vector<std::size_t> distinguished_;
  std::vector<std::size_t> complete_after_;
  std::size_t r_size_ = 0;
  std::size_t step_count_ = 0;
  ChaseSteps steps_;

  // Scratch for apply and equate.
  AgreeingRows groups_;
  std::vector<NameId> agreed_;
};

}  // namespace fdp
