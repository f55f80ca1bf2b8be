#pragma once

// PartTables: the closures of the subsets of a small part (at most
// kMostNames names), restricted to it, found as the searches for its keys
// and form (key_search.h, part_form.h, covered_part.h) ask for them and
// kept, so that each costs a closure under all the rules at most once, and
// most cost none.
//
// The closures are taken within a region: the part's names, and names
// outside it that closures of its subsets were seen to reach, at most 64 in
// all. Every rule whose left side lies within the region is kept, on the
// region's bits. Let F be a set Y grown by the kept rules, taking of each
// right side the names in the region: every name of F lies in the closure
// of Y. When F holds the whole part, that is the answer; when no kept rule
// whose left side lies within F has a name outside the region on its right,
// F is closed (every rule that could fire from it adds nothing), so it is
// the closure of Y itself. Otherwise the region takes those names and F
// grows on; only when the region is full is the closure taken under all the
// rules (SetClosure). On a synthesized component, a left side and its right
// sides, closures leave the part for a few names and end there, so nearly
// none is taken so.
//
// Cost: each rule is filed once under the first name of its left side,
// with its names. Per part, a look at the rules filed under the region's
// names, each time the region grows; per set asked for, a pass over the
// kept rules per name it gains, and the closures it cannot avoid at what
// they cost; a set asked for again costs a word. All of it is charged to
// the budget of the part.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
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
  // A rule whose left side lies within the region, on the region's bits.
  struct LocalRule {
    Mask left = 0;
    Mask right = 0;        // the names of its right side in the region
    bool outside = false;  // its right side has a name outside the region
    std::uint32_t filed = 0;
  };

  void file_rules();
  // Keeps the rules whose left side lies within the region, not yet kept:
  // those filed under the names new to it, and those waiting for names;
  // the look is charged to `budget`.
  void gather(WorkBudget& budget);
  void place_right(LocalRule& rule) const;
  // `from` grown by the kept rules.
  [[nodiscard]] Mask grown(Mask from) const;
  // Adds to the region the names outside it on the right of kept rules that
  // fire from `from`; false when there is no room for them all.
  bool widen(Mask from, WorkBudget& budget);

  SetClosure& closure_;
  // The most names outside the part a region takes.
  std::size_t most_outside_;
  // The rules filed under name n are numbered filed_begin_[n] ..
  // filed_begin_[n + 1] - 1, those with an empty left side the last ones.
  // Filed rule r holds its left side's names but the first, then its right
  // side's, at names_[name_begin_[r] ..], split at name_split_[r].
  std::vector<std::uint32_t> filed_begin_;
  std::vector<std::uint32_t> name_begin_;
  std::vector<std::uint32_t> name_split_;
  std::vector<NameId> names_;
  // The rules filed under the region's names not kept, since a name of
  // their left side lies outside it, with the bit of the name filed under.
  std::vector<std::pair<std::uint32_t, Mask>> pending_;

  // The part's names, then the others of the region; bit i is region_[i].
  std::vector<NameId> region_;
  std::size_t scanned_names_ = 0;
  Mask all_ = 0;  // the part's bits
  // bit_of_[id]: the bit of name id in the region, or 0.
  std::vector<Mask> bit_of_;
  std::vector<LocalRule> local_;
  // The closures found, ~0 where none was yet.
  std::vector<Mask> known_;
};

}  // namespace fdp
