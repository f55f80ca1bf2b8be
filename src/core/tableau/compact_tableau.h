#pragma once

// CompactTableau: the final tableau of a chase in space that grows with the
// chase's work, not with rows times columns. It keeps each row's
// distinguished cells and each symbol that two or more cells share (a class
// lies within one column); every other cell holds a symbol of its own.
//
// That is the whole tableau: reading row by row, each row in the order of
// `columns`, a cell that is neither distinguished nor shared takes the next
// number, and so does a shared symbol at its first cell (its number is kept
// in `symbol`); so the symbols are numbered as Tableau numbers them (b1,
// b2, ... in reading order), and expand() gives the same Tableau that a
// chase over every cell would.
//
// Cost: memory linear in the distinguished and shared cells; TableauRows
// writes out a row in O(columns + its kept cells).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/store/name_table.h"

namespace fdp {

// A final tableau shown whole in the reports has at most this many rows and
// columns; a larger one is summarised in one line.
inline constexpr std::size_t kShownRows = 50;
inline constexpr std::size_t kShownColumns = 50;
[[nodiscard]] inline bool shown_whole(std::size_t rows, std::size_t columns) {
  return rows <= kShownRows && columns <= kShownColumns;
}

struct CompactTableau {
  // As in Tableau: the names of R first, then the names only in
  // dependences, each part in order of first appearance in the input.
  std::vector<NameId> columns;
  std::size_t r_columns = 0;
  std::size_t rows = 0;

  // Row r holds the distinguished symbol at the places (indices into
  // `columns`) distinguished[distinguished_begin[r] .. distinguished_begin[r + 1]),
  // ascending. distinguished_begin has rows + 1 entries.
  std::vector<std::size_t> distinguished_begin;
  std::vector<std::uint32_t> distinguished;

  // Shared symbol s, in order of number: its number, the place of its
  // column, and its rows shared_rows[shared_begin[s] .. shared_begin[s + 1]),
  // ascending (two or more). shared_begin has one entry more than symbols.
  std::vector<std::uint64_t> symbol;
  std::vector<std::uint32_t> place;
  std::vector<std::size_t> shared_begin;
  std::vector<std::uint32_t> shared_rows;

  [[nodiscard]] std::span<const std::uint32_t> distinguished_in(std::size_t row) const {
    return std::span<const std::uint32_t>(distinguished)
        .subspan(distinguished_begin[row], distinguished_begin[row + 1] - distinguished_begin[row]);
  }
  [[nodiscard]] std::size_t shared_count() const { return symbol.size(); }
  [[nodiscard]] std::span<const std::uint32_t> rows_of(std::size_t s) const {
    return std::span<const std::uint32_t>(shared_rows)
        .subspan(shared_begin[s], shared_begin[s + 1] - shared_begin[s]);
  }
  bool operator==(const CompactTableau&) const = default;
};

// The rows of a CompactTableau written out one after another, for writers
// that stream a large tableau without holding it whole. 0 is the
// distinguished symbol, n the symbol bn.
class TableauRows {
 public:
  // `tableau` must outlive this object.
  explicit TableauRows(const CompactTableau& tableau);

  // The symbols of the next row, in the order of `columns`; valid until the
  // next call. There are tableau.rows rows.
  std::span<const std::uint64_t> next();

 private:
  const CompactTableau& tableau_;
  // The shared cells of each row, row after row: (place, symbol) pairs
  // ascending by place.
  std::vector<std::size_t> row_begin_;
  std::vector<std::uint32_t> cell_place_;
  std::vector<std::uint64_t> cell_symbol_;
  std::vector<std::uint64_t> symbols_;
  std::size_t row_ = 0;
  std::uint64_t last_ = 0;
};

}  // namespace fdp
