/*
 * Builds the literal tableau of a store and chases it until a full pass changes nothing. It then
 * reports the join lossless when some row became distinguished under every name of R. The
 * constructor gives each cell its own symbol, and chase_to_end applies agree and equate to every
 * dependence and pair of rows. literal_chase reads the final tableau with complete, and uses
 * numbered only when the join is lossy.
 */
#include "reference/literal_chase.h"

#include <algorithm>
#include <map>

namespace fdp {

LiteralTableau::LiteralTableau(const Dependence& store)
    : store_(store), in_r_(store.names().size(), false) {
  const std::size_t names = store.names().size();
  for (std::size_t row = 0; row < store.components().size(); ++row) {
    std::vector<std::uint64_t>& symbols = symbols_.emplace_back(names);
    for (std::size_t name = 0; name < names; ++name) {
      // Symbols start at 1 and are distinct for each row and name, so no two cells agree before
      // the chase; 0 stays free for the distinguished symbol. With 3 names, row 1 under name 2
      // gets 1+3+2=6.
      symbols[name] = 1 + row * names + name;
    }
    for (const NameId id : store.components()[row]) {
      // Names of the row's component become distinguished, and in_r_ marks them as names of R,
      // which complete later requires.
      symbols[id] = 0;
      in_r_[id] = true;
    }
  }
}

bool LiteralTableau::agree(std::size_t a, std::size_t b, std::span<const NameId> names) const {
  return std::all_of(names.begin(), names.end(),
                     [&](NameId id) { return symbols_[a][id] == symbols_[b][id]; });
}

bool LiteralTableau::equate(std::size_t a, std::size_t b, NameId name) {
  const std::uint64_t x = symbols_[a][name];
  const std::uint64_t y = symbols_[b][name];
  if (x == y) {
    return false;
  }
  // Keeping the smaller symbol makes 0 win whenever either side is distinguished. Rewriting the
  // whole column keeps every cell that held the lost symbol equal to the rest.
  const std::uint64_t kept = std::min(x, y);  // the distinguished symbol is 0
  const std::uint64_t gone = std::max(x, y);
  for (std::vector<std::uint64_t>& row : symbols_) {
    if (row[name] == gone) {
      row[name] = kept;
    }
  }
  return true;
}

bool LiteralTableau::complete(std::size_t row) const {
  for (std::size_t name = 0; name < in_r_.size(); ++name) {
    if (in_r_[name] && symbols_[row][name] != 0) {
      return false;
    }
  }
  return true;
}

Tableau LiteralTableau::numbered() const {
  Tableau tableau = blank_tableau(store_);
  // Nondistinguished symbols are numbered 1, 2, ... in row-major order of first appearance;
  // distinguished cells keep what blank_tableau put there.
  std::map<std::uint64_t, std::uint32_t> number;
  for (std::size_t row = 0; row < tableau.rows; ++row) {
    for (std::size_t place = 0; place < tableau.columns.size(); ++place) {
      const std::uint64_t symbol = symbols_[row][tableau.columns[place]];
      if (symbol != 0) {
        const auto it = number.emplace(symbol, static_cast<std::uint32_t>(number.size() + 1)).first;
        tableau.symbols[row * tableau.columns.size() + place] = it->second;
      }
    }
  }
  return tableau;
}

void LiteralTableau::chase_to_end() {
  const std::size_t rows = store_.components().size();
  // Whole passes repeat because an equate late in one pass can make pairs of rows agree that were
  // already tried.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < store_.dependence_count(); ++i) {
      for (std::size_t a = 0; a < rows; ++a) {
        for (std::size_t b = a + 1; b < rows; ++b) {
          if (agree(a, b, store_.left_sides()[i])) {
            for (const NameId id : store_.right_sides()[i]) {
              // equate comes first in the expression so that it still runs once changed is already
              // true.
              changed = equate(a, b, id) || changed;
            }
          }
        }
      }
    }
  }
}

JoinResult literal_chase(const Dependence& store) {
  LiteralTableau tableau(store);
  tableau.chase_to_end();
  const std::size_t rows = store.components().size();
  JoinResult result;
  // Stops at the first complete row; component stays 0 when none is complete.
  for (std::size_t row = 0; row < rows && !result.lossless; ++row) {
    result.lossless = tableau.complete(row);
    result.component = result.lossless ? row : 0;
  }
  if (!result.lossless) {
    result.tableau = tableau.numbered();
    result.joined.assign(result.tableau.r_columns, kDistinguished);
  }
  return result;
}

}  // namespace fdp
