#include "core/join/symbol_classes.h"

#include <stdexcept>
#include <utility>

namespace fdp {
namespace {

constexpr std::size_t kFirstSlots = 1024;
// A tableau of at most this many cells is indexed fully from the start.
constexpr std::size_t kIndexedCells = std::size_t{1} << 20;
// The rows distinguished in each column are kept (for AgreeingRows) only
// from this many rows on: below, sorting a column's few cells costs less
// than keeping the rows (Split over 300 attributes, 17 rows, took half as
// long again in the join with them kept).
constexpr std::size_t kFewestKeptRows = 64;

// The finaliser of splitmix64: every bit of (row, column) reaches the low
// bits that pick the slot.
std::size_t hash_of(std::uint32_t row, NameId column) {
  std::uint64_t x = (std::uint64_t{row} << 32U) | column;
  x = (x ^ (x >> 30U)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27U)) * 0x94d049bb133111ebULL;
  return static_cast<std::size_t>(x ^ (x >> 31U));
}

}  // namespace

SymbolClasses::SymbolClasses(std::size_t rows, std::size_t columns)
    : column_cells_(columns),
      distinguished_cell_(columns, kNoCell),
      rows_(rows),
      columns_(columns) {
  if (rows * columns <= kIndexedCells) {
    index_.assign(rows * columns, kNoCell);
    // Room for every cell at once: the arrays never move as the chase makes
    // cells, where doubling would copy them and write their pages again.
    // Only what is made is written.
    for (auto* cells : {&parent_, &size_, &next_, &row_}) {
      cells->reserve(rows * columns);
    }
    distinguished_.reserve(rows * columns);
    column_.reserve(rows * columns);
    if (rows >= kFewestKeptRows) {
      keeps_rows_ = true;
      row_words_ = words_for(rows);
      distinguished_rows_.assign(columns * row_words_, 0);
      undistinguished_.resize(columns);
    }
  }
}

std::size_t SymbolClasses::slot_of(std::uint32_t row, NameId column) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash_of(row, column) & mask;
  while (slots_[slot] != kNoCell &&
         (row_[slots_[slot]] != row || column_[slots_[slot]] != column)) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

std::uint32_t SymbolClasses::find_cell(std::uint32_t row, NameId column) const {
  if (!index_.empty()) {
    return index_[row * columns_ + column];
  }
  return slots_.empty() ? kNoCell : slots_[slot_of(row, column)];
}

std::uint32_t SymbolClasses::cell(std::uint32_t row, NameId column) {
  const std::uint32_t found = find_cell(row, column);
  return found != kNoCell ? found : make_cell(row, column);
}

std::span<const std::uint32_t> SymbolClasses::undistinguished_cells(NameId column) {
  std::vector<std::uint32_t>& cells = undistinguished_[column];
  std::erase_if(cells, [this](std::uint32_t c) { return distinguished(c); });
  return cells;
}

void SymbolClasses::note_distinguished(std::uint32_t cell) {
  set_bit(std::span<std::uint64_t>(distinguished_rows_).subspan(column_[cell] * row_words_),
          row_[cell]);
}

std::uint32_t SymbolClasses::make_cell(std::uint32_t row, NameId column) {
  // kNoCell marks an empty slot, so the cells end one below it.
  if (row_.size() >= kNoCell) {
    throw std::length_error("too many cells in the join tableau");
  }
  if (index_.empty() && 2 * (row_.size() + 1) > slots_.size()) {
    grow_slots();
  }
  const auto made = static_cast<std::uint32_t>(row_.size());
  parent_.push_back(made);
  size_.push_back(1);
  distinguished_.push_back(0);
  next_.push_back(made);
  row_.push_back(row);
  column_.push_back(column);
  column_cells_[column].push_back(made);
  if (keeps_rows_) {
    undistinguished_[column].push_back(made);
  }
  if (!index_.empty()) {
    index_[row * columns_ + column] = made;
  } else if (8 * row_.size() >= rows_ * columns_) {
    index_fully();
  } else {
    slots_[slot_of(row, column)] = made;
  }
  return made;
}

bool SymbolClasses::add_distinguished(std::uint32_t row, NameId column) {
  if (find_cell(row, column) != kNoCell) {
    return false;
  }
  const std::uint32_t made = make_cell(row, column);
  if (keeps_rows_) {
    undistinguished_[column].pop_back();  // distinguished from the start
  }
  if (distinguished_cell_[column] == kNoCell) {
    distinguished_cell_[column] = made;
    distinguished_[made] = 1;
    if (keeps_distinguished_rows()) {
      note_distinguished(made);
    }
  } else {
    unite(distinguished_cell_[column], made);
  }
  return true;
}

void SymbolClasses::grow_slots() {
  const std::size_t count = slots_.empty() ? kFirstSlots : 2 * slots_.size();
  slots_.assign(count, kNoCell);
  for (std::size_t c = 0; c < row_.size(); ++c) {
    slots_[slot_of(row_[c], column_[c])] = static_cast<std::uint32_t>(c);
  }
}

void SymbolClasses::index_fully() {
  index_.assign(rows_ * columns_, kNoCell);
  for (std::size_t c = 0; c < row_.size(); ++c) {
    index_[row_[c] * columns_ + column_[c]] = static_cast<std::uint32_t>(c);
  }
  slots_ = {};
}

std::uint32_t SymbolClasses::root(std::uint32_t cell) {
  while (parent_[cell] != cell) {
    parent_[cell] = parent_[parent_[cell]];
    cell = parent_[cell];
  }
  return cell;
}

bool SymbolClasses::unite(std::uint32_t a, std::uint32_t b) {
  newly_.clear();
  a = root(a);
  b = root(b);
  if (a == b) {
    return false;
  }
  if (distinguished_[a] != distinguished_[b]) {
    // Walk the ring of the class that gains the distinguished symbol.
    const std::uint32_t gaining = distinguished_[a] != 0 ? b : a;
    std::uint32_t c = gaining;
    do {
      newly_.push_back(c);
      if (keeps_rows_) {
        note_distinguished(c);
      }
      c = next_[c];
    } while (c != gaining);
  }
  if (size_[a] < size_[b]) {
    std::swap(a, b);
  }
  parent_[b] = a;
  size_[a] += size_[b];
  distinguished_[a] = static_cast<std::uint8_t>(distinguished_[a] | distinguished_[b]);
  std::swap(next_[a], next_[b]);  // splices the two rings into one
  return true;
}

}  // namespace fdp
