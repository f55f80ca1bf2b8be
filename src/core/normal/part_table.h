#pragma once

// PartTables: the closures of the subsets of a small part (at most
// kMostNames names), restricted to it, found as the searches for its keys
// and form (key_search.h, part_form.h, covered_part.h) ask for them and
// kept, so that each costs a closure under all the rules at most once, and
// most cost none.
//
// A closure of Y needs no closure under all the rules when the part's own
// rules settle it. Let F be Y grown by the rules whose left side lies within
// the part, taking of each right side the names in the part. Every name F
// holds is in the closure of Y. When F is the whole part, so is the answer;
// when no rule whose left side lies within F reaches outside the part, F is
// closed (every rule that could fire from it adds nothing), so it is the
// closure of Y itself. Only the other sets are closed under all the rules
// (SetClosure). On a synthesized component, a left side and its right
// sides, nearly every set is settled so.
//
// Cost: per part, the rules with a left side within it (each rule is filed
// under the first name of its left side, with its names, and the part looks
// at the rules filed under its names); then per set asked for, a pass over
// those rules per name it gains, and the closures it cannot avoid at what
// they cost; a set asked for again costs a word. All of it is charged to
// the budget of the part.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/normal/set_closure.h"
#include "core/normal/work_budget.h"
#include "core/sets/mask_rules.h"
#include "core/store/name_table.h"

namespace fdp {

class PartTables {
 public:
  static constexpr std::size_t kMostNames = 12;

  // Over the rules of `closure`, which must outlive this object.
  explicit PartTables(SetClosure& closure);

  // Starts on the part of `names` (distinct, ascending by id, at most
  // kMostNames); false, when the budget runs out first.
  bool begin(std::span<const NameId> names, WorkBudget& budget);

  // The closure of the names of the part begun at the bits of `from`,
  // restricted to the part.
  Mask close(Mask from, WorkBudget& budget);

 private:
  // A rule whose left side lies within the part, on the part's bits.
  struct LocalRule {
    Mask left = 0;
    Mask right = 0;        // the names of its right side in the part
    bool outside = false;  // its right side has a name outside the part
  };

  void file_rules();
  void add_local(std::size_t filed);
  [[nodiscard]] Mask grown(Mask from, bool& closed) const;

  SetClosure& closure_;
  // Rule r of `filed_rule_` is filed under the first name of its left side
  // (or under no name, for an empty left side): the rules filed under name
  // n are filed_[filed_begin_[n] .. filed_begin_[n + 1]), those under none
  // the last ones. Each holds its left side's names but the first, then its
  // right side's, at names_[name_begin_[r] ..], split at name_split_[r].
  std::vector<std::uint32_t> filed_begin_;
  std::vector<std::uint32_t> name_begin_;
  std::vector<std::uint32_t> name_split_;
  std::vector<NameId> names_;

  std::vector<NameId> part_;
  Mask all_ = 0;
  // bit_of_[id]: the bit of name id in the part begun, or 0.
  std::vector<Mask> bit_of_;
  std::vector<LocalRule> local_;
  // The closures found, ~0 where none was yet.
  std::vector<Mask> known_;
};

}  // namespace fdp
