#include "core/join/agreeing_rows.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "core/join/bit_words.h"

namespace fdp {

void AgreeingRows::find(SymbolClasses& classes, std::span<const NameId> columns) {
  rows_.clear();
  ends_.clear();
  if (columns.size() == 1) {
    find_in_column(classes, columns.front());
  } else {
    find_by_symbols(classes, columns);
  }
}

// Keeps rows_[begin ..] as a group when it holds two rows or more, with its
// lowest row moved to the front.
void AgreeingRows::close_group(std::size_t begin) {
  if (rows_.size() - begin < 2) {
    rows_.resize(begin);
    return;
  }
  const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(begin);
  std::iter_swap(first, std::min_element(first, rows_.end()));
  ends_.push_back(rows_.size());
}

void AgreeingRows::find_in_column(SymbolClasses& classes, NameId column) {
  for (const std::uint32_t root : classes.column_cells(column)) {
    if (classes.root(root) != root) {
      continue;
    }
    const std::size_t begin = rows_.size();
    std::uint32_t c = root;
    do {
      rows_.push_back(classes.row_of(c));
      c = classes.next_in_class(c);
    } while (c != root);
    close_group(begin);
  }
}

void AgreeingRows::find_by_symbols(SymbolClasses& classes, std::span<const NameId> columns) {
  if (classes.keeps_distinguished_rows()) {
    gather_undistinguished(classes, columns);
    add_all_distinguished(classes, columns);
  } else {
    gather(classes, columns);
  }
  const std::size_t width = columns.size();
  const auto key = [&](std::uint32_t c) {
    return std::span<const std::uint32_t>(keys_).subspan(c * width, width);
  };
  order_.resize(candidates_.size());
  std::iota(order_.begin(), order_.end(), 0U);
  std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
    // Keys have one width: the first differing symbol orders them, as a
    // lexicographic comparison does.
    const auto ka = key(a);
    const auto kb = key(b);
    const auto [at_a, at_b] = std::mismatch(ka.begin(), ka.end(), kb.begin());
    return at_a != ka.end() ? *at_a < *at_b : candidates_[a] < candidates_[b];
  });
  for (std::size_t at = 0; at < order_.size();) {
    const std::size_t begin = rows_.size();
    const auto symbols = key(order_[at]);
    if (candidates_[order_[at]] == kAllDistinguished) {
      // Its key is no other's: the group is those rows alone.
      for_each_bit(common_, 0, classes.rows(),
                   [&](std::size_t row) { rows_.push_back(static_cast<std::uint32_t>(row)); });
      ++at;
      close_group(begin);
      continue;
    }
    do {
      rows_.push_back(candidates_[order_[at++]]);
    } while (at < order_.size() &&
             std::equal(symbols.begin(), symbols.end(), key(order_[at]).begin()));
    close_group(begin);
  }
}

// The rows with made cells in all of `columns`, and their roots there,
// starting from the column with the fewest made cells.
void AgreeingRows::gather(SymbolClasses& classes, std::span<const NameId> columns) {
  candidates_.clear();
  keys_.clear();
  const NameId pivot = *std::min_element(columns.begin(), columns.end(), [&](NameId a, NameId b) {
    return classes.column_cells(a).size() < classes.column_cells(b).size();
  });
  if (classes.column_cells(pivot).size() < 2) {
    return;
  }
  for (const std::uint32_t cell : classes.column_cells(pivot)) {
    add_candidate(classes, columns, pivot, cell);
  }
}

// The row of `cell`, in `column`, as a candidate with its roots in all of
// `columns` as its key, when it has made cells in all of them.
void AgreeingRows::add_candidate(SymbolClasses& classes, std::span<const NameId> columns,
                                 NameId column, std::uint32_t cell) {
  const std::uint32_t row = classes.row_of(cell);
  const std::size_t start = keys_.size();
  for (const NameId id : columns) {
    const std::uint32_t c = id == column ? cell : classes.find_cell(row, id);
    if (c == SymbolClasses::kNoCell) {
      keys_.resize(start);
      return;
    }
    keys_.push_back(classes.root(c));
  }
  candidates_.push_back(row);
}

// The rows with made cells in all of `columns`, one not distinguished, and
// their roots there; every other row that agrees with some row on all of
// them is distinguished in all of them.
void AgreeingRows::gather_undistinguished(SymbolClasses& classes, std::span<const NameId> columns) {
  candidates_.clear();
  keys_.clear();
  seen_.resize(classes.rows());
  seen_.clear();
  for (const NameId column : columns) {
    for (const std::uint32_t cell : classes.undistinguished_cells(column)) {
      if (seen_.insert(classes.row_of(cell))) {
        add_candidate(classes, columns, column, cell);
      }
    }
  }
}

// The rows distinguished in all of `columns`, as common_, and one candidate
// kAllDistinguished standing for them with their roots there as its key.
void AgreeingRows::add_all_distinguished(SymbolClasses& classes, std::span<const NameId> columns) {
  const std::size_t start = keys_.size();
  for (const NameId id : columns) {
    const std::uint32_t root = classes.distinguished_root(id);
    if (root == SymbolClasses::kNoCell) {
      keys_.resize(start);
      return;
    }
    keys_.push_back(root);
  }
  const std::span<const std::uint64_t> first = classes.distinguished_rows(columns.front());
  common_.assign(first.begin(), first.end());
  for (const NameId id : columns.subspan(1)) {
    const std::span<const std::uint64_t> rows = classes.distinguished_rows(id);
    for (std::size_t w = 0; w < common_.size(); ++w) {
      common_[w] &= rows[w];
    }
  }
  candidates_.push_back(kAllDistinguished);
}

}  // namespace fdp
