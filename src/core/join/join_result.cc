#include "core/join/join_result.h"

namespace fdp {

Tableau blank_tableau(const Dependence& store) {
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
  tableau.symbols.assign(tableau.rows * tableau.columns.size(), kDistinguished);
  return tableau;
}

}  // namespace fdp
