#pragma once

// JoinResult: whether the natural join of a store's components gives back
// exactly the relation they were projected from (a lossless join), decided by
// the chase, with a witness either way.
//
// The chase works on a tableau: a row per component (input order) and a
// column per distinct name of the input, components and dependences alike.
// Here a name repeated within a component is one attribute, since the join
// is about sets of attributes; names are exact bytes, the empty name
// included. Row i starts with the distinguished symbol a in the columns of
// component i's names and a symbol of its own in every other column. Each
// dependence X->Y, whenever two rows agree on all of X, makes them agree on
// Y: the two symbols of a column of Y become one, the distinguished one if
// either is. At the fixpoint the join is lossless exactly when some row is
// distinguished in every column of R, the union of the components; columns
// outside R may stay undistinguished. Without components there is no row,
// and the join is lossy, with a tableau of no rows.
//
// Why names that occur only in dependences still get columns: such a column
// never starts distinguished, yet two rows can come to agree on it, and that
// agreement can act on R. With the components A,B and B,C, the dependences
// B->D and D->C (D in no component) make rows 1 and 2 agree on D, and D->C
// then makes row 1 distinguished on C: the join is lossless, which a tableau
// with columns for R alone, chasing these dependences, would miss.
//
// The final tableau does not depend on the order in which dependences are
// applied, nor on which of several equivalent sets of dependences is chased
// (the fixpoint is the least tableau satisfying all that they imply), so
// every field below but `steps` is the same for every exact chase.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/store/dependence.h"
#include "core/store/name_table.h"
#include "core/tableau/compact_tableau.h"

namespace fdp {

// The distinguished symbol, written a. Every other symbol is a number from 1
// (written b1, b2, ...), numbered in reading order: row by row, each row in
// the order of Tableau::columns; equal numbers are one symbol.
inline constexpr std::uint32_t kDistinguished = 0;

// One step of the chase that changed the tableau: dependence `dependence`
// (input order, from 0) found the rows of components `first` < `second`
// (from 0) agreeing on all of its left side and made them agree on `agreed`,
// the names of its right side on which they did not agree before (each name
// once, in order of first appearance in the input). A view into ChaseSteps.
struct ChaseStep {
  std::size_t dependence = 0;
  std::size_t first = 0;
  std::size_t second = 0;
  std::span<const NameId> agreed;
};

// The steps of a chase in the order taken, kept flat: 16 bytes a step and
// the names agreed on in one pool, so that the tens of thousands of steps of
// a full chase cost no list of their own each.
class ChaseSteps {
 public:
  void push_back(std::size_t dependence, std::size_t first, std::size_t second,
                 std::span<const NameId> agreed) {
    steps_.push_back({static_cast<std::uint32_t>(dependence), static_cast<std::uint32_t>(first),
                      static_cast<std::uint32_t>(second),
                      static_cast<std::uint32_t>(names_.size())});
    names_.insert(names_.end(), agreed.begin(), agreed.end());
  }
  [[nodiscard]] std::size_t size() const { return steps_.size(); }
  [[nodiscard]] bool empty() const { return steps_.empty(); }
  [[nodiscard]] ChaseStep operator[](std::size_t s) const {
    const Step& step = steps_[s];
    const std::size_t end = s + 1 < steps_.size() ? steps_[s + 1].names : names_.size();
    return {step.dependence, step.first, step.second,
            std::span<const NameId>(names_).subspan(step.names, end - step.names)};
  }
  // Keeps the first `count` steps.
  void truncate(std::size_t count) {
    if (count < steps_.size()) {
      names_.resize(steps_[count].names);
      steps_.resize(count);
    }
  }
  void clear() {
    steps_.clear();
    names_.clear();
  }
  bool operator==(const ChaseSteps&) const = default;

 private:
  // Components and dependences are numbered in 32 bits; step s's names are
  // names_[steps_[s].names] up to the next step's.
  struct Step {
    std::uint32_t dependence = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t names = 0;
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> steps_;
  std::vector<NameId> names_;
};

// A tableau: `rows` rows (one per component, input order) by `columns`.
struct Tableau {
  // The names of R first, then the names that occur only in dependences;
  // each part in order of first appearance in the input.
  std::vector<NameId> columns;
  // How many of `columns` are names of R.
  std::size_t r_columns = 0;
  std::size_t rows = 0;
  // rows * columns.size() symbols, row by row.
  std::vector<std::uint32_t> symbols;

  // The symbol of row `row` in the column at place `column` of `columns`.
  [[nodiscard]] std::uint32_t symbol(std::size_t row, std::size_t column) const {
    return symbols[row * columns.size() + column];
  }
  bool operator==(const Tableau&) const = default;
};

// The tableau of `store` with its columns and rows set and no symbols.
Tableau tableau_shape(const Dependence& store);
// The same with every symbol kDistinguished, for a chase to fill in.
Tableau blank_tableau(const Dependence& store);
// The compact form of `tableau`: compress(expand(c)) == c, and
// expand(compress(t)) == t for every tableau t numbered as above.
CompactTableau compress(const Tableau& tableau);
// The whole tableau that `compact` holds. Throws std::length_error when a
// symbol's number does not fit in 32 bits.
Tableau expand(const CompactTableau& compact);

struct JoinResult {
  bool lossless = false;
  // When lossless: the first component (input order, from 0) whose row ends
  // distinguished in every column of R.
  std::size_t component = 0;
  // When steps were asked for: the steps of the chase that changed the
  // tableau, in the order taken; when lossless, up to the one after which
  // `component`'s row was distinguished in every column of R (none when the
  // component is all of R). Otherwise empty.
  ChaseSteps steps;
  // When lossy, or when the compact form was asked for: the final tableau,
  // a relation that satisfies every dependence. Its symbols only when it is
  // shown_whole (core/tableau/compact_tableau.h), else just its columns and
  // rows. Empty (no rows, no columns) when lossless and not asked for.
  Tableau tableau;
  // When asked for (a witness that scripts can read at any size): the final
  // tableau, lossless or lossy, in compact form.
  std::optional<CompactTableau> compact;
  // When lossy: the row that the projections of `tableau` on the components
  // join to and that its columns of R do not hold: kDistinguished in each of
  // the first tableau.r_columns columns. Empty when lossless.
  std::vector<std::uint32_t> joined;
  bool operator==(const JoinResult&) const = default;
};

}  // namespace fdp
