#include "core/join/join_result.h"

#include <limits>
#include <stdexcept>

namespace fdp {

Tableau tableau_shape(const Dependence& store) {
  const ListStore& components = store.components();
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

Tableau expand(const CompactTableau& compact) {
  Tableau tableau;
  tableau.columns = compact.columns;
  tableau.r_columns = compact.r_columns;
  tableau.rows = compact.rows;
  tableau.symbols.reserve(compact.rows * compact.columns.size());
  TableauRows rows(compact);
  for (std::size_t row = 0; row < compact.rows; ++row) {
    for (const std::uint64_t symbol : rows.next()) {
      if (symbol > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many symbols in the join tableau");
      }
      tableau.symbols.push_back(static_cast<std::uint32_t>(symbol));
    }
  }
  return tableau;
}

}  // namespace fdp
