#pragma once

// LaneSuperkeys: which of up to 64 sets of names have a closure, under all
// of a store's rules (ChaseRules), that holds a goal: for a wide part, which
// sets are its superkeys, found at once. Each name keeps a word whose bit k
// says that set k's closure holds it; a rule fires in the lanes whose bit
// is set in the word of every name of its left side (an AND of words) and
// sets those bits in its right side's words. Sweeps over the rules repeat
// until one adds nothing, so each lane ends at its closure: exact.
//
// A rule of at most four names on the left and one on the right, as mined
// dependences are, is kept in a row of five names, the row padded with a
// name whose word holds every lane: its sweep is four ANDs and an OR, with
// no branch but whether it adds a lane. Other rules keep their names in
// lists.
//
// Cost of `holding`: per sweep, two word operations per row (what the
// ANDs of a row cost, laid out so) and, for a rule in lists, an AND per
// name of its left side (stopping once no lane is left) and an OR per name
// of its right side when it fires; the sweeps end at the fixpoint, or once
// every lane holds the goal. Plus a word per name of the store to clear.
// Memory: a word per name and the rules' names, copied once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/join/chase_rules.h"
#include "core/sets/mask_rules.h"
#include "core/store/name_table.h"

namespace fdp {

class LaneSuperkeys {
 public:
  static constexpr std::size_t kLanes = 64;

  LaneSuperkeys(const ChaseRules& rules, std::size_t names);

  // The lanes k (below from.size(), at most kLanes) whose set from[k] has a
  // closure holding all of `goal`.
  Mask holding(std::span<const std::vector<NameId>> from, std::span<const NameId> goal);

  // The word operations the last `holding` took.
  [[nodiscard]] std::size_t last_work() const { return work_; }

 private:
  bool sweep(Mask open);
  [[nodiscard]] Mask lanes_holding(std::span<const NameId> goal, Mask open) const;

  static constexpr std::size_t kRowLeft = 4;
  struct Row {
    std::array<NameId, kRowLeft> left;
    NameId right;
  };

  // The rules in rows.
  std::vector<Row> rows_;
  // Rule r in lists: its left side is names_[starts_[2r] .. starts_[2r+1]),
  // its right side up to starts_[2r+2].
  std::vector<NameId> names_;
  std::vector<std::uint32_t> starts_{0};
  // A word per name of the store, then the padding name's.
  std::vector<Mask> lanes_;
  std::size_t work_ = 0;
};

}  // namespace fdp
