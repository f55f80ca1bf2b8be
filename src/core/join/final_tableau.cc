#include "core/join/final_tableau.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/join/join_result.h"

namespace fdp {
namespace {

struct SharedCell {
  std::uint64_t at;  // row * columns + place: reading order
  std::uint32_t root;
  std::uint32_t row;
};

// Fills in the distinguished cells of each row, ascending by place.
void add_distinguished(CompactTableau& out, SymbolClasses& classes) {
  std::vector<std::size_t>& begin = out.distinguished_begin;
  begin.assign(out.rows + 1, 0);
  for (const NameId id : out.columns) {
    for (const std::uint32_t cell : classes.column_cells(id)) {
      begin[classes.row_of(cell) + 1] += classes.distinguished(cell) ? 1 : 0;
    }
  }
  std::partial_sum(begin.begin(), begin.end(), begin.begin());
  out.distinguished.resize(begin.back());
  std::vector<std::size_t> fill(begin.begin(), begin.end() - 1);
  for (std::uint32_t place = 0; place < out.columns.size(); ++place) {
    for (const std::uint32_t cell : classes.column_cells(out.columns[place])) {
      if (classes.distinguished(cell)) {
        out.distinguished[fill[classes.row_of(cell)]++] = place;
      }
    }
  }
}

// The cells of classes of two or more that are not distinguished, in
// reading order.
std::vector<SharedCell> shared_cells(const CompactTableau& out, SymbolClasses& classes) {
  std::vector<SharedCell> cells;
  const std::uint64_t width = out.columns.size();
  for (std::uint32_t place = 0; place < out.columns.size(); ++place) {
    for (const std::uint32_t cell : classes.column_cells(out.columns[place])) {
      if (!classes.distinguished(cell) && classes.class_size(cell) > 1) {
        const std::uint32_t row = classes.row_of(cell);
        cells.push_back({row * width + place, classes.root(cell), row});
      }
    }
  }
  std::sort(cells.begin(), cells.end(),
            [](const SharedCell& a, const SharedCell& b) { return a.at < b.at; });
  return cells;
}

// Numbers the shared classes in reading order and lists their rows.
void add_shared(CompactTableau& out, SymbolClasses& classes) {
  const std::vector<SharedCell> cells = shared_cells(out, classes);
  const std::uint64_t width = out.columns.size();
  // Per root: its symbol's index in `out`, plus one; 0 before its first cell.
  std::vector<std::uint32_t> index(classes.cell_count(), 0);
  // The distinguished cells before the current one in reading order: the
  // first `before` of out.distinguished, the last of them in row `row`.
  std::size_t before = 0;
  std::size_t row = 0;
  const auto position = [&](std::size_t k) {
    while (out.distinguished_begin[row + 1] <= k) {
      ++row;
    }
    return row * width + out.distinguished[k];
  };
  std::uint64_t repeats_before = 0;
  std::vector<std::size_t> counts;
  for (const SharedCell& cell : cells) {
    while (before < out.distinguished.size() && position(before) < cell.at) {
      ++before;
    }
    if (index[cell.root] == 0) {
      index[cell.root] = static_cast<std::uint32_t>(out.symbol.size() + 1);
      out.symbol.push_back(cell.at - before - repeats_before + 1);
      out.place.push_back(static_cast<std::uint32_t>(cell.at % width));
      counts.push_back(0);
    } else {
      ++repeats_before;
    }
    ++counts[index[cell.root] - 1];
  }
  out.shared_begin.assign(counts.size() + 1, 0);
  std::partial_sum(counts.begin(), counts.end(), out.shared_begin.begin() + 1);
  out.shared_rows.resize(cells.size());
  std::vector<std::size_t> fill(out.shared_begin.begin(), out.shared_begin.end() - 1);
  for (const SharedCell& cell : cells) {
    out.shared_rows[fill[index[cell.root] - 1]++] = cell.row;
  }
}

}  // namespace

CompactTableau compact_tableau_of(SymbolClasses& classes, const Dependence& store) {
  const Tableau shape = tableau_shape(store);
  CompactTableau out;
  out.columns = shape.columns;
  out.r_columns = shape.r_columns;
  out.rows = shape.rows;
  add_distinguished(out, classes);
  add_shared(out, classes);
  return out;
}

}  // namespace fdp
