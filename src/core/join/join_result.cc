/*
 * Builds the shape of a store's chase tableau and converts between the full Tableau, stored row by
 * row, and its CompactTableau form. tableau_shape puts the names of R first and the names met only
 * in dependences after, each part by ascending id; blank_tableau and compress both start from that
 * shape. compress records each row's distinguished places and each symbol that occurs two or more
 * times, with its column and rows; expand rebuilds every symbol through TableauRows.
 */
#include "core/join/join_result.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace fdp {

Tableau tableau_shape(const Dependence& store) {
  const ListStore& components = store.components();
  // Flags each name that some component holds; a name repeated within or across components is
  // flagged once, so it gets one column.
  std::vector<std::uint8_t> in_r(store.names().size(), 0);
  for (std::size_t c = 0; c < components.size(); ++c) {
    for (const NameId id : components[c]) {
      in_r[id] = 1;
    }
  }
  Tableau tableau;
  // Ids are numbered in order of first appearance, so ascending ids keep
  // each part in input order.
  for (NameId id = 0; id < in_r.size(); ++id) {
    if (in_r[id] != 0) {
      tableau.columns.push_back(id);
    }
  }
  tableau.r_columns = tableau.columns.size();
  for (NameId id = 0; id < in_r.size(); ++id) {
    if (in_r[id] == 0) {
      tableau.columns.push_back(id);
    }
  }
  tableau.rows = components.size();
  return tableau;
}

Tableau blank_tableau(const Dependence& store) {
  Tableau tableau = tableau_shape(store);
  tableau.symbols.assign(tableau.rows * tableau.columns.size(), kDistinguished);
  return tableau;
}

CompactTableau compress(const Tableau& tableau) {
  CompactTableau compact;
  compact.columns = tableau.columns;
  compact.r_columns = tableau.r_columns;
  compact.rows = tableau.rows;
  const std::size_t width = tableau.columns.size();
  // How often each symbol occurs; symbols are numbered 1 .. last.
  std::vector<std::size_t> count(1, 0);
  // distinguished_begin[row] up to distinguished_begin[row + 1] spans that row's distinguished
  // places, so it ends with rows + 1 entries.
  compact.distinguished_begin.push_back(0);
  for (std::size_t row = 0; row < tableau.rows; ++row) {
    for (std::size_t place = 0; place < width; ++place) {
      const std::uint32_t symbol = tableau.symbol(row, place);
      if (symbol == kDistinguished) {
        compact.distinguished.push_back(static_cast<std::uint32_t>(place));
      } else {
        // Grows on demand, so count reaches the largest symbol seen whether or not the numbers are
        // dense.
        count.resize(std::max<std::size_t>(count.size(), symbol + 1), 0);
        ++count[symbol];
      }
    }
    compact.distinguished_begin.push_back(compact.distinguished.size());
  }
  std::vector<std::size_t> index(count.size(), 0);  // a shared symbol's, plus one
  for (std::size_t symbol = 1; symbol < count.size(); ++symbol) {
    // A symbol met only once is not listed. For rows [a b1] and [a b1], b1 counts 2 and gives
    // symbol = [1], place = [1], shared_rows = [0, 1] and shared_begin = [0, 2].
    if (count[symbol] > 1) {
      compact.symbol.push_back(symbol);
      index[symbol] = compact.symbol.size();
    }
  }
  compact.place.resize(compact.symbol.size());
  std::vector<std::vector<std::uint32_t>> rows(compact.symbol.size());
  for (std::size_t row = 0; row < tableau.rows; ++row) {
    for (std::size_t place = 0; place < width; ++place) {
      const std::uint32_t symbol = tableau.symbol(row, place);
      if (symbol != kDistinguished && index[symbol] != 0) {
        // Written at every cell of the symbol, so place ends as the column of its last cell in
        // reading order; each symbol's rows come out ascending.
        compact.place[index[symbol] - 1] = static_cast<std::uint32_t>(place);
        rows[index[symbol] - 1].push_back(static_cast<std::uint32_t>(row));
      }
    }
  }
  compact.shared_begin.push_back(0);
  for (const std::vector<std::uint32_t>& list : rows) {
    compact.shared_rows.insert(compact.shared_rows.end(), list.begin(), list.end());
    compact.shared_begin.push_back(compact.shared_rows.size());
  }
  return compact;
}

Tableau expand(const CompactTableau& compact) {
  Tableau tableau;
  tableau.columns = compact.columns;
  tableau.r_columns = compact.r_columns;
  tableau.rows = compact.rows;
  tableau.symbols.reserve(compact.rows * compact.columns.size());
  TableauRows rows(compact);
  for (std::size_t row = 0; row < compact.rows; ++row) {
    for (const std::uint64_t symbol : rows.next()) {
      // TableauRows yields 64-bit numbers, while Tableau keeps 32-bit symbols.
      if (symbol > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many symbols in the join tableau");
      }
      tableau.symbols.push_back(static_cast<std::uint32_t>(symbol));
    }
  }
  return tableau;
}

}  // namespace fdp
