/*
 * Writes out a CompactTableau's rows one at a time. The constructor sorts the shared cells by row
 * and place and turns per-row counts into offsets. next() fills one row from those cells and the
 * distinguished places, numbering the remaining cells from last_, so rows must be read in order.
 */
#include "core/tableau/compact_tableau.h"

#include <algorithm>
#include <numeric>

namespace fdp {
namespace {

// Marks a cell that holds a symbol of its own until it is numbered.
constexpr std::uint64_t kOwn = std::uint64_t{1} << 63U;

}  // namespace

TableauRows::TableauRows(const CompactTableau& tableau)
    : tableau_(tableau), row_begin_(tableau.rows + 1, 0), symbols_(tableau.columns.size()) {
  struct Cell {
    std::uint32_t row;
    std::uint32_t place;
    std::uint64_t symbol;
  };
  std::vector<Cell> cells;
  cells.reserve(tableau.shared_rows.size());
  for (std::size_t s = 0; s < tableau.shared_count(); ++s) {
    for (const std::uint32_t row : tableau.rows_of(s)) {
      cells.push_back({row, tableau.place[s], tableau.symbol[s]});
      // Counted in the next row's entry so the prefix sum makes row_begin_[r] the first cell of
      // row r; counts 0,2,1 become 0,2,3.
      ++row_begin_[row + 1];
    }
  }
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.place < b.place;
  });
  std::partial_sum(row_begin_.begin(), row_begin_.end(), row_begin_.begin());
  cell_place_.reserve(cells.size());
  cell_symbol_.reserve(cells.size());
  for (const Cell& cell : cells) {
    cell_place_.push_back(cell.place);
    cell_symbol_.push_back(cell.symbol);
  }
}

std::span<const std::uint64_t> TableauRows::next() {
  std::fill(symbols_.begin(), symbols_.end(), kOwn);
  for (const std::uint32_t place : tableau_.distinguished_in(row_)) {
    symbols_[place] = 0;
  }
  for (std::size_t k = row_begin_[row_]; k < row_begin_[row_ + 1]; ++k) {
    symbols_[cell_place_[k]] = cell_symbol_[k];
  }
  for (std::uint64_t& symbol : symbols_) {
    // A shared symbol's number was given in this same reading order, so at its first cell it is
    // last_ + 1 and last_ catches up to it.
    if (symbol == kOwn) {
      symbol = ++last_;  // a symbol of its own
    } else if (symbol > last_) {
      last_ = symbol;  // a shared symbol's first cell
    }
  }
  ++row_;
  return symbols_;
}

}  // namespace fdp
