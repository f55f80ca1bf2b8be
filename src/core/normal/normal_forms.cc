#include "core/normal/normal_forms.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

#include "core/normal/covered_part.h"
#include "core/normal/key_search.h"
#include "core/normal/lane_superkeys.h"
#include "core/normal/part_closure.h"
#include "core/normal/part_form.h"
#include "core/normal/part_table.h"
#include "core/normal/set_closure.h"
#include "core/normal/wide_part.h"
#include "core/normal/work_budget.h"
#include "core/sets/mask_sets.h"

namespace fdp {
namespace {

constexpr std::size_t kBaseWork = std::size_t{1} << 25;
constexpr std::size_t kWorkPerName = 1024;

// The dependences to chase: the members of `cover`, or all of them, whose
// cover SetClosure builds only when rules are read (cover_rules): over
// many names, building one costs a closure per dependence, more than the
// forms often take.
std::vector<std::uint32_t> chased_members(const Dependence& store, const Cover* cover) {
  if (cover != nullptr) {
    return cover_members(*cover);
  }
  std::vector<std::uint32_t> all(store.dependence_count());
  std::iota(all.begin(), all.end(), 0);
  return all;
}

std::vector<NameId> as_set(std::span<const NameId> list) {
  std::vector<NameId> set(list.begin(), list.end());
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

// The form of the part, or with `keys_only` just its keys.
ComponentForm settle(PartClosure& part, bool keys_only) {
  if (!keys_only) {
    if (auto form = form_of_covered_part(part)) {
      return std::move(*form);
    }
  }
  const PartKeys found = search_keys(part);
  if (keys_only) {
    return {NormalForm::kUndecided, key_list(part, found), std::nullopt};
  }
  return form_of_part(part, found);
}

// Settles the parts in order, each with its share of what is left.
class PartsInTurn {
 public:
  PartsInTurn(SetClosure& closure, std::size_t work, std::size_t parts, std::size_t tabled)
      : closure_(closure), tables_(closure), tabled_(tabled), pool_(work), parts_left_(parts) {}

  // The form of the next part, or with `keys_only` just its keys.
  ComponentForm settle_next(const std::vector<NameId>& names, bool keys_only = false) {
    WorkBudget budget(next_share());
    const std::size_t share = budget.left();
    ComponentForm form = settle(names, budget, keys_only);
    pool_.spend(share - budget.left());
    return form;
  }

  // Passes a part whose names were settled before: it takes nothing.
  void pass() { next_share(); }

  // Starts a round of `parts` more, sharing what is left.
  void round_of(std::size_t parts) { parts_left_ = parts; }

 private:
  ComponentForm settle(const std::vector<NameId>& names, WorkBudget& budget, bool keys_only) {
    if (names.size() > PartClosure::kMostNames) {
      const std::function<LaneSuperkeys&()> lanes = [this]() -> LaneSuperkeys& {
        if (!lanes_) {
          lanes_.emplace(closure_.rules(), closure_.name_count());
        }
        return *lanes_;
      };
      return form_of_wide_part(closure_, names, budget,
                               keys_only ? std::function<LaneSuperkeys&()>() : lanes);
    }
    if (names.size() <= tabled_ && tables_.begin(names, budget)) {
      PartClosure part(closure_, names, budget, tables_);
      return fdp::settle(part, keys_only);
    }
    PartClosure part(closure_, names, budget);
    return fdp::settle(part, keys_only);
  }

  SetClosure& closure_;
  PartTables tables_;
  std::optional<LaneSuperkeys> lanes_;
  std::size_t tabled_;
  WorkBudget pool_;
  std::size_t parts_left_;

  std::size_t next_share() {
    const std::size_t share = pool_.left() / std::max<std::size_t>(parts_left_, 1);
    if (parts_left_ > 0) {
      --parts_left_;
    }
    return share;
  }
};

std::size_t input_names(const Dependence& store) {
  return store.components().total_names() + store.left_sides().total_names() +
         store.right_sides().total_names();
}

}  // namespace

NormalForms find_relation_keys(const Dependence& store) {
  const std::vector<std::uint32_t> chased = chased_members(store, nullptr);
  SetClosure closure(store, chased, store.names().size() <= kMaskTokens);
  PartsInTurn turn(closure, kBaseWork + kWorkPerName * input_names(store), 1,
                   PartTables::kMostNames);
  NormalForms result;
  std::vector<NameId> relation;
  for (std::size_t c = 0; c < store.components().size(); ++c) {
    relation.insert(relation.end(), store.components()[c].begin(), store.components()[c].end());
  }
  result.relation = as_set(relation);
  result.relation_keys = turn.settle_next(result.relation, true).keys;
  return result;
}

NormalForms find_normal_forms(const Dependence& store, const Cover* cover) {
  return find_normal_forms(store, cover, PartTables::kMostNames);
}

NormalForms find_normal_forms(const Dependence& store, const Cover* cover,
                              std::size_t most_tabled_names) {
  const std::vector<std::uint32_t> chased = chased_members(store, cover);
  SetClosure closure(store, chased, cover != nullptr || store.names().size() <= kMaskTokens);
  const std::size_t parts = store.components().size() + 1;
  PartsInTurn turn(closure, kBaseWork + kWorkPerName * input_names(store), parts,
                   most_tabled_names);
  NormalForms result;
  std::vector<NameId> relation;
  // Parts with the same names are settled once: the first component with
  // them, for each set of names.
  std::map<std::vector<NameId>, std::size_t> first_with;
  std::vector<std::size_t> first_of(store.components().size());
  result.components.reserve(store.components().size());
  for (std::size_t c = 0; c < store.components().size(); ++c) {
    std::vector<NameId> names = as_set(store.components()[c]);
    relation.insert(relation.end(), names.begin(), names.end());
    const auto [at, fresh] = first_with.try_emplace(std::move(names), c);
    first_of[c] = at->second;
    if (fresh) {
      result.components.push_back(turn.settle_next(at->first));
    } else {
      turn.pass();
      result.components.push_back(result.components[at->second]);
    }
  }
  // Most parts take far less than their share: the ones it left unsettled
  // try again, sharing what the others left, before R.
  std::vector<std::size_t> unsettled;
  for (std::size_t c = 0; c < result.components.size(); ++c) {
    if (result.components[c].form == NormalForm::kUndecided) {
      unsettled.push_back(c);
    }
  }
  turn.round_of(unsettled.size() + 1);
  for (const std::size_t c : unsettled) {
    if (first_of[c] != c || result.components[c].form != NormalForm::kUndecided) {
      turn.pass();
      result.components[c] = result.components[first_of[c]];
      continue;
    }
    result.components[c] = turn.settle_next(as_set(store.components()[c]));
  }
  result.relation = as_set(relation);
  const auto same = first_with.find(result.relation);
  if (same != first_with.end()) {
    result.relation_keys = result.components[same->second].keys;
  } else {
    result.relation_keys = turn.settle_next(result.relation, true).keys;
  }
  return result;
}

}  // namespace fdp
