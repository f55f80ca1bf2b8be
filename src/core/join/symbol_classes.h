#pragma once

// SymbolClasses: the symbols of a chase tableau as a union-find over its
// cells, one class per symbol. Symbols of different columns never become
// one, so a class lies within one column. A cell is made only when the chase
// first needs it: a cell never made holds a symbol of its own that no other
// cell shares, so memory grows with the cells the chase touches, not with
// rows times columns.
//
// Cells are found through a hash table over (row, column) while few are
// made, and through a full rows-by-columns index once an eighth of all cells
// are: the index then takes less memory than the made cells themselves, and
// a probe is one load instead of a walk through scattered memory. A tableau
// of at most 2^20 cells takes the index from the start (at most 4 MiB).
//
// A tableau indexed from the start also keeps, per column, the rows whose
// cell there is distinguished (a bit per row) and its made cells that are
// not: a group of rows agreeing on some columns is then either the rows
// distinguished in all of them, one AND of bits per column, or reached
// through a cell that is not distinguished (AgreeingRows). That costs a bit
// per cell of the tableau (at most 128 KiB) plus 8 bytes a column, and 4
// bytes per cell made undistinguished.
//
// Cost: `find_cell` and `cell` are one probe, expected O(1); `root` is
// amortised near O(1) (union by size, path halving); `unite` is O(1) plus,
// when it makes a class distinguished, the size of the class that was not,
// so each cell becomes distinguished at most once. Memory: some 25 bytes per
// made cell (up to twice that while the arrays grow) and the hash table or
// the index, and 24 bytes per column.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/join/bit_words.h"
#include "core/store/name_table.h"

namespace fdp {

class SymbolClasses {
 public:
  static constexpr std::uint32_t kNoCell = UINT32_MAX;

  // A tableau of `rows` rows and `columns` columns, numbered like names,
  // with no made cell.
  SymbolClasses(std::size_t rows, std::size_t columns);

  // The cell of `row` in `column` when made; else kNoCell.
  [[nodiscard]] std::uint32_t find_cell(std::uint32_t row, NameId column) const;
  // The cell of `row` in `column`, made with a symbol of its own when new.
  // Throws std::length_error past 2^32 - 1 cells.
  std::uint32_t cell(std::uint32_t row, NameId column);
  // Makes the cell of `row` in `column` with the distinguished symbol of its
  // column, for setting up the tableau; true when it was not made yet (when
  // it was, nothing changes).
  bool add_distinguished(std::uint32_t row, NameId column);

  // The root cell of the class of `cell`: equal roots, equal symbols.
  std::uint32_t root(std::uint32_t cell);
  // Whether the class of `cell` holds the distinguished symbol.
  bool distinguished(std::uint32_t cell) { return distinguished_[root(cell)] != 0; }
  // Makes the classes of `a` and `b`, cells of one column, one class, the
  // distinguished one if either is. False when they already were one.
  // Afterwards `newly_distinguished` lists the cells that this made
  // distinguished.
  bool unite(std::uint32_t a, std::uint32_t b);
  [[nodiscard]] std::span<const std::uint32_t> newly_distinguished() const { return newly_; }

  // The made cells of `column`, in the order made.
  [[nodiscard]] std::span<const std::uint32_t> column_cells(NameId column) const {
    return column_cells_[column];
  }
  [[nodiscard]] std::uint32_t row_of(std::uint32_t cell) const { return row_[cell]; }
  // The next cell of the class of `cell`; following it from any cell of a
  // class visits each of its cells once and comes back.
  [[nodiscard]] std::uint32_t next_in_class(std::uint32_t cell) const { return next_[cell]; }
  [[nodiscard]] std::size_t cell_count() const { return row_.size(); }

  [[nodiscard]] std::size_t rows() const { return rows_; }
  // Whether the rows distinguished in each column, and the cells that are
  // not, are kept (below).
  [[nodiscard]] bool keeps_distinguished_rows() const { return keeps_rows_; }
  // The rows whose cell in `column` is distinguished, as words of bits
  // (core/join/bit_words.h). Only when keeps_distinguished_rows().
  [[nodiscard]] std::span<const std::uint64_t> distinguished_rows(NameId column) const {
    return std::span<const std::uint64_t>(distinguished_rows_)
        .subspan(column * row_words_, row_words_);
  }
  // Whether the cell of `row` in `column` is distinguished. Only when
  // keeps_distinguished_rows().
  [[nodiscard]] bool row_distinguished(std::uint32_t row, NameId column) const {
    const std::uint64_t word = distinguished_rows_[column * row_words_ + row / kWordBits];
    return (word >> (row % kWordBits) & 1U) != 0;
  }
  // The made cells of `column` that are not distinguished, in no set order.
  // Only when keeps_distinguished_rows().
  std::span<const std::uint32_t> undistinguished_cells(NameId column);
  // The root of the distinguished class of `column`; kNoCell when none.
  std::uint32_t distinguished_root(NameId column) {
    const std::uint32_t cell = distinguished_cell_[column];
    return cell == kNoCell ? kNoCell : root(cell);
  }

  // How many cells the class of `cell` holds.
  std::uint32_t class_size(std::uint32_t cell) { return size_[root(cell)]; }
  [[nodiscard]] NameId column_of(std::uint32_t cell) const { return column_[cell]; }

 private:
  [[nodiscard]] std::size_t slot_of(std::uint32_t row, NameId column) const;
  // A new cell with a symbol of its own, listed as not distinguished.
  std::uint32_t make_cell(std::uint32_t row, NameId column);
  void grow_slots();
  void index_fully();
  // Marks the row of `cell` distinguished in its column; only when kept.
  void note_distinguished(std::uint32_t cell);

  // Per cell; parent_, size_ and distinguished_ mean something at roots only
  // where said. next_ links the cells of a class in a ring.
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint32_t> size_;          // at roots
  std::vector<std::uint8_t> distinguished_;  // at roots
  std::vector<std::uint32_t> next_;
  std::vector<std::uint32_t> row_;
  std::vector<NameId> column_;
  // Per column: its made cells, and a cell of its distinguished class.
  std::vector<std::vector<std::uint32_t>> column_cells_;
  std::vector<std::uint32_t> distinguished_cell_;
  // Until index_ is built: open addressing with linear probing over (row,
  // column), each slot a cell or kNoCell; a power of two in size, at most
  // half full. Then: the cell of (row, column) at row * columns + column.
  std::vector<std::uint32_t> slots_;
  std::vector<std::uint32_t> index_;
  std::size_t rows_;
  std::size_t columns_;
  std::vector<std::uint32_t> newly_;
  // When kept: columns times row_words_ words, column by column; and per
  // column the cells made undistinguished, pruned of those that became
  // distinguished when read.
  bool keeps_rows_ = false;
  std::size_t row_words_ = 0;
  std::vector<std::uint64_t> distinguished_rows_;
  std::vector<std::vector<std::uint32_t>> undistinguished_;
};

}  // namespace fdp
