#include "core/repair/join_key.h"

#include <algorithm>
#include <string>

#include "core/join/chase.h"
#include "core/normal/normal_forms.h"

namespace fdp {
namespace {

std::string joined(const Dependence& store, std::span<const NameId> ids) {
  std::string text;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (k != 0) {
      text += ',';
    }
    text += store.names().name(ids[k]);
  }
  return text;
}

// The store with the added components after its own. Names hold no comma,
// and a left side no "->", so each line splits back into the same lists.
Dependence repaired_store(const Dependence& store, const Repair& repair) {
  Dependence repaired;
  for (std::size_t c = 0; c < store.components().size(); ++c) {
    repaired.set_decomposition(joined(store, store.components()[c]));
  }
  for (const std::vector<NameId>& added : repair.added) {
    repaired.set_decomposition(joined(store, added));
  }
  for (std::size_t i = 0; i < store.dependence_count(); ++i) {
    repaired.set_dependence(joined(store, store.left_sides()[i]) + "->" +
                            joined(store, store.right_sides()[i]));
  }
  return repaired;
}

}  // namespace

void add_join_key(const Dependence& store, Repair& repair) {
  // Without components there is nothing a key could be made of.
  if (store.components().empty()) {
    return;
  }
  const Dependence repaired = repaired_store(store, repair);
  if (chase(repaired, false).lossless) {
    return;
  }
  const NormalForms forms = find_relation_keys(repaired);
  std::vector<NameId> key =
      forms.relation_keys.keys.empty() ? forms.relation : forms.relation_keys.keys.front();
  // A line of the one empty name would read as blank: the next name of R
  // joins it (R has one, or the first component, all of R, held the key).
  if (key.size() == 1 && repaired.names().name(key.front()).empty()) {
    key.push_back(*std::find_if(forms.relation.begin(), forms.relation.end(),
                                [&](NameId id) { return id != key.front(); }));
  }
  // Every name of the repaired store is one of `store`'s.
  std::vector<NameId> names;
  names.reserve(key.size());
  for (const NameId id : key) {
    names.push_back(*store.names().find(repaired.names().name(id)));
  }
  std::sort(names.begin(), names.end());
  repair.added.push_back(std::move(names));
  repair.restores.emplace_back();
  repair.for_join = true;
}

}  // namespace fdp
