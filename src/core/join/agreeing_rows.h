#pragma once

// AgreeingRows: the groups of tableau rows that hold one symbol in every one
// of some columns, found from the made cells of SymbolClasses. A row whose
// cell in one of the columns was never made holds a symbol of its own there
// and agrees with no other row.
//
// Cost, for k made cells in the sparsest of the columns: O(k) for one
// column, whose classes are the groups (walked as the rings of their root
// cells); else, for m columns, O(k m + k log k), the rows being sorted by
// their symbols. When the classes keep their distinguished rows
// (SymbolClasses::keeps_distinguished_rows), k is instead the made cells of
// the m columns that are not distinguished, plus an AND of m bit rows for
// the rows distinguished in all of them, which form one group without a
// sort: O(k m + k log k + m r / 64) for r rows. Memory: scratch linear in
// k m, and r bits.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/join/symbol_classes.h"
#include "core/sets/stamp_set.h"
#include "core/store/name_table.h"

namespace fdp {

class AgreeingRows {
 public:
  // Finds the groups of two rows or more that agree on all of `columns`
  // (not empty, each column once). They stay meaningful while no class in
  // those columns changes.
  void find(SymbolClasses& classes, std::span<const NameId> columns);

  [[nodiscard]] std::size_t size() const { return ends_.size(); }
  // Group g: its lowest row first.
  [[nodiscard]] std::span<const std::uint32_t> group(std::size_t g) const {
    const std::size_t begin = g == 0 ? 0 : ends_[g - 1];
    return std::span<const std::uint32_t>(rows_).subspan(begin, ends_[g] - begin);
  }

 private:
  void find_in_column(SymbolClasses& classes, NameId column);
  void find_by_symbols(SymbolClasses& classes, std::span<const NameId> columns);
  void gather(SymbolClasses& classes, std::span<const NameId> columns);
  void add_candidate(SymbolClasses& classes, std::span<const NameId> columns, NameId column,
                     std::uint32_t cell);
  void gather_undistinguished(SymbolClasses& classes, std::span<const NameId> columns);
  void add_all_distinguished(SymbolClasses& classes, std::span<const NameId> columns);
  void close_group(std::size_t begin);

  // The groups, one after another; group g ends at ends_[g].
  std::vector<std::uint32_t> rows_;
  std::vector<std::size_t> ends_;
  // Scratch for find_by_symbols: the rows with made cells in all columns,
  // their roots there (one per column, row after row) and their order.
  std::vector<std::uint32_t> candidates_;
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint32_t> order_;
  // When the classes keep their distinguished rows: the candidate that
  // stands for the rows distinguished in all columns, those rows, and the
  // rows gathered so far.
  static constexpr std::uint32_t kAllDistinguished = UINT32_MAX;
  std::vector<std::uint64_t> common_;
  StampSet seen_;
};

}  // namespace fdp
