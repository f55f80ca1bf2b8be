#pragma once

// PartClosure: one part of a store (a component, or R) of at most 64
// distinct names, bit i standing for its i-th name, with the closure of a
// set of its names restricted to it (what holds in the part) and the work
// budget every closure is charged to, the closures of a small part taken
// from PartTables (part_table.h) when it is given.

#include <cstddef>
#include <span>
#include <vector>

#include "core/normal/part_table.h"
#include "core/normal/set_closure.h"
#include "core/normal/work_budget.h"
#include "core/sets/mask_rules.h"
#include "core/store/name_table.h"

namespace fdp {

class PartClosure {
 public:
  static constexpr std::size_t kMostNames = 64;

  // `names` distinct, at most kMostNames; all three must outlive this.
  PartClosure(SetClosure& closure, std::span<const NameId> names, WorkBudget& budget)
      : closure_(closure),
        names_(names),
        budget_(budget),
        all_(names.size() == kMostNames ? ~Mask{0} : (Mask{1} << names.size()) - 1) {}
  // The same part, its closures taken from `tables`, begun on it, which
  // must outlive this.
  PartClosure(SetClosure& closure, std::span<const NameId> names, WorkBudget& budget,
              PartTables& tables)
      : PartClosure(closure, names, budget) {
    table_ = &tables;
  }
  // The same part and closures, charged to `budget`.
  PartClosure(const PartClosure& other, WorkBudget& budget)
      : PartClosure(other.closure_, other.names_, budget) {
    table_ = other.table_;
  }

  [[nodiscard]] std::span<const NameId> names() const { return names_; }
  // Every name of the part.
  [[nodiscard]] Mask all() const { return all_; }

  // The closure of `from` restricted to the part. Charged to the budget;
  // callers stop once it is out.
  Mask close(Mask from) {
    if (table_ != nullptr) {
      return table_->close(from, budget_);
    }
    const Mask closed = closure_.close(names_, from);
    budget_.spend(closure_.last_work());
    return closed;
  }
  bool superkey(Mask set) { return close(set) == all_; }
  [[nodiscard]] SetClosure& closure() const { return closure_; }
  // What a closure may cost at most.
  [[nodiscard]] std::size_t close_cost() const { return closure_.cost(); }
  // Charges other work; false once the budget is out.
  bool spend(std::size_t work) { return budget_.spend(work); }
  [[nodiscard]] bool out() const { return budget_.out(); }

  // The names at the bits of `set`, ascending by id when `names` is.
  [[nodiscard]] std::vector<NameId> ids(Mask set) const;

 private:
  SetClosure& closure_;
  std::span<const NameId> names_;
  WorkBudget& budget_;
  Mask all_;
  PartTables* table_ = nullptr;
};

}  // namespace fdp
