/*
 * Keeps the closures of the subsets of the part last begun, restricted to it. It grows each set by
 * the rules kept for a region of names, and falls back to SetClosure only when the region cannot
 * grow. file_rules sorts every rule once, by the first name of its left side. begin resets the
 * region, bits and cache to the part's names and gathers the rules whose left sides lie in the
 * region. close grows a set, widens the region while kept rules reach outside it, and caches the
 * answer in known_. begin must come before any close.
 */
#include "core/normal/part_table.h"

#include <algorithm>
#include <bit>

namespace fdp {
namespace {

// Marks a closure not yet found: a found one is restricted to all_, at most kMostNames low bits,
// so it never equals all ones.
constexpr Mask kUnknown = ~Mask{0};
// A region is a word of names, and few more than the part's: closures that
// leave the part for long are taken under all the rules, which pays for
// them by the names they reach, where the region pays by the rules it
// keeps. On bit masks a closure is a few sweeps of words: no names are
// added there.
constexpr std::size_t kMostRegion = 64;
constexpr std::size_t kMostOutsideOnNames = 4;
constexpr std::size_t kMostKept = 128;

}  // namespace

PartTables::PartTables(SetClosure& closure)
    : closure_(closure),
      most_outside_(closure.on_masks() ? 0 : kMostOutsideOnNames),
      bit_of_(closure.name_count(), 0) {
  file_rules();
}

void PartTables::file_rules() {
  const ChaseRules& rules = closure_.rules();
  const std::size_t names = closure_.name_count();
  // Counted per first name, the empty left sides after every name.
  std::vector<std::uint32_t> count(names + 2, 0);
  for (std::size_t k = 0; k < rules.size(); ++k) {
    const auto left = rules.left(k);
    // Bucket b's count goes to count[b + 1], so after the prefix sums count[b] is where bucket b
    // begins. Example: names = 3 and left sides {1,2}, {}, {0} give [0,1,1,0,1], then [0,1,2,2,3]:
    // name 0 files one rule, name 1 one, name 2 none, and the empty left side one, last.
    ++count[(left.empty() ? names : left.front()) + 1];
  }
  for (std::size_t n = 1; n < count.size(); ++n) {
    count[n] += count[n - 1];
  }
  filed_begin_ = count;
  std::vector<std::uint32_t> order(rules.size());
  for (std::size_t k = 0; k < rules.size(); ++k) {
    const auto left = rules.left(k);
    order[count[left.empty() ? names : left.front()]++] = static_cast<std::uint32_t>(k);
  }
  name_begin_.reserve(rules.size() + 1);
  name_split_.reserve(rules.size());
  for (const std::uint32_t k : order) {
    const auto left = rules.left(k);
    name_begin_.push_back(static_cast<std::uint32_t>(names_.size()));
    if (!left.empty()) {
      // The first name is left out: gather supplies it as the bit of the name the rule is filed
      // under.
      names_.insert(names_.end(), left.begin() + 1, left.end());
    }
    name_split_.push_back(static_cast<std::uint32_t>(names_.size()));
    names_.insert(names_.end(), rules.right(k).begin(), rules.right(k).end());
  }
  name_begin_.push_back(static_cast<std::uint32_t>(names_.size()));
}

void PartTables::place_right(LocalRule& rule) const {
  // Taken from bit_of_ as it stands, so a name the region gained since the rule was kept no longer
  // counts as outside.
  rule.right = 0;
  rule.outside = false;
  for (std::uint32_t at = name_split_[rule.filed]; at < name_begin_[rule.filed + 1]; ++at) {
    const Mask bit = bit_of_[names_[at]];
    rule.right |= bit;
    rule.outside = rule.outside || bit == 0;
  }
}

void PartTables::gather(WorkBudget& budget) {
  std::size_t steps = pending_.size();
  // Whether filed rule r's left side lies within the region; kept if so.
  const auto keep = [&](std::uint32_t filed, Mask first) {
    LocalRule rule{first, 0, false, filed};
    for (std::uint32_t at = name_begin_[filed]; at < name_split_[filed]; ++at) {
      const Mask bit = bit_of_[names_[at]];
      if (bit == 0) {
        return false;
      }
      rule.left |= bit;
    }
    place_right(rule);
    local_.push_back(rule);
    return true;
  };
  std::size_t waiting = 0;
  // Pending rules are retried first, as names added since may now cover their left sides; those
  // still out are packed to the front.
  for (const auto& [filed, first] : pending_) {
    if (!keep(filed, first)) {
      pending_[waiting++] = {filed, first};
    }
  }
  pending_.resize(waiting);
  const std::size_t unconditional = closure_.name_count();
  if (scanned_names_ == 0) {
    for (std::uint32_t r = filed_begin_[unconditional]; r < filed_begin_[unconditional + 1]; ++r) {
      keep(r, 0);
    }
  }
  // Only names new to the region are scanned: a rule filed under a name outside it cannot have its
  // left side within it.
  for (; scanned_names_ < region_.size(); ++scanned_names_) {
    const NameId id = region_[scanned_names_];
    steps += filed_begin_[id + 1] - filed_begin_[id];
    for (std::uint32_t r = filed_begin_[id]; r < filed_begin_[id + 1]; ++r) {
      if (!keep(r, bit_of_[id])) {
        pending_.emplace_back(r, bit_of_[id]);
      }
    }
  }
  budget.spend(steps + local_.size());
}

bool PartTables::begin(std::span<const NameId> names, WorkBudget& budget) {
  // Only the old region's bits are cleared, so begin costs the region's size, not the store's.
  for (const NameId id : region_) {
    bit_of_[id] = 0;
  }
  region_.assign(names.begin(), names.end());
  all_ = (Mask{1} << names.size()) - 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    bit_of_[names[i]] = Mask{1} << i;
  }
  local_.clear();
  pending_.clear();
  scanned_names_ = 0;
  gather(budget);
  known_.assign(std::size_t{1} << names.size(), kUnknown);
  return budget.spend(known_.size() / 8);
}

Mask PartTables::grown(Mask from) const {
  for (bool grew = true; grew && (from & all_) != all_;) {
    grew = false;
    for (const LocalRule& rule : local_) {
      if ((rule.left & ~from) == 0 && (rule.right & ~from) != 0) {
        from |= rule.right;
        grew = true;
      }
    }
  }
  return from;
}

bool PartTables::widen(Mask from, WorkBudget& budget) {
  bool room = true;
  for (const LocalRule& rule : local_) {
    if (!rule.outside || (rule.left & ~from) != 0) {
      continue;
    }
    for (std::uint32_t at = name_split_[rule.filed]; at < name_begin_[rule.filed + 1] && room;
         ++at) {
      const NameId id = names_[at];
      // A name already in the region needs no room, even one added earlier in this pass. Once room
      // is false it stays false, and no later rule adds names.
      room = bit_of_[id] != 0 ||
             (region_.size() < kMostRegion &&
              region_.size() < static_cast<std::size_t>(std::popcount(all_)) + most_outside_);
      if (bit_of_[id] == 0 && room) {
        bit_of_[id] = Mask{1} << region_.size();
        region_.push_back(id);
      }
    }
  }
  for (LocalRule& rule : local_) {
    place_right(rule);
  }
  gather(budget);
  return room;
}

Mask PartTables::close(Mask from, WorkBudget& budget) {
  // widen and gather change the region and kept rules but never known_, so this reference stays
  // valid through the loop.
  Mask& entry = known_[from];
  if (entry != kUnknown) {
    budget.spend(1);
    return entry;
  }
  Mask reached = from;
  for (;;) {
    const Mask before = reached;
    reached = grown(reached);
    // A pass over the kept rules per name gained, plus one: 10 kept rules gaining 3 names charge
    // 11 * 4 = 44.
    budget.spend((local_.size() + 1) *
                 static_cast<std::size_t>(std::popcount(reached ^ before) + 1));
    const bool open = (reached & all_) != all_ &&
                      std::any_of(local_.begin(), local_.end(), [reached](const LocalRule& rule) {
                        return rule.outside && (rule.left & ~reached) == 0;
                      });
    if (!open) {
      break;
    }
    if (budget.out() || local_.size() > kMostKept || !widen(reached, budget)) {
      // The part's names are the first popcount(all_) entries of region_. Starting from the part's
      // bits alone gives the same closure, as every name reached lies in the closure of `from`.
      reached = closure_.close(
          std::span<const NameId>(region_).first(static_cast<std::size_t>(std::popcount(all_))),
          reached & all_);
      budget.spend(closure_.last_work());
      break;
    }
  }
  entry = reached & all_;
  return entry;
}

}  // namespace fdp
