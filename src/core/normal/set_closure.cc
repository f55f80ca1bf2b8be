/*
 * Builds, once per store, a closure engine over the chased rules: global bit masks grouped by left
 * side, or a TokenClosure on name ids, with cost_ the charge per closure. close maps a part's
 * local bits onto the engine's names and back. reach and reached tell whether a target is held and
 * which names were taken. cover_rules builds the cover's rules only when the chased ones are not
 * given as it.
 */
#include "core/normal/set_closure.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <utility>

#include "core/sets/cover.h"
#include "core/sets/mask_sets.h"
#include "core/sets/token_sets.h"

namespace fdp {

SetClosure::SetClosure(const Dependence& store, std::span<const std::uint32_t> chased)
    : rules_(store, chased), names_(store.names().size()) {
  std::vector<char> on_right(names_, 0);
  for (std::size_t k = 0; k < rules_.size(); ++k) {
    for (const NameId id : rules_.right(k)) {
      on_right[id] = 1;
    }
  }
  // Counted once here, so right_name_count needs no later pass.
  right_names_ = static_cast<std::size_t>(std::count(on_right.begin(), on_right.end(), 1));
  if (names_ <= kMaskTokens) {
    masks_.emplace(names_);
    add_mask_rules();
    // A sweep is a word per name outside the set and per 64 rules; a
    // closure takes a few.
    cost_ = 2 * (masks_->size() / 64 + 1) * (names_ + 1);
  } else {
    tokens_.emplace(names_, rules_.size());
    std::size_t total = 0;
    for (std::size_t k = 0; k < rules_.size(); ++k) {
      tokens_->add_rule(rules_.left(k), rules_.right(k));
      total += rules_.left(k).size() + rules_.right(k).size();
    }
    cost_ = total + names_;
  }
}

SetClosure::SetClosure(const Dependence& store, std::span<const std::uint32_t> chased,
                       bool chased_is_cover)
    : SetClosure(store, chased) {
  if (!chased_is_cover) {
    // Kept only here, so cover_rules builds a cover from the store on its first call and returns
    // rules_ otherwise.
    store_ = &store;
  }
}

const ChaseRules& SetClosure::cover_rules() {
  if (store_ == nullptr) {
    return rules_;
  }
  if (!cover_rules_) {
    const TokenSets tokens(*store_);
    TokenClosure closure(tokens);
    cover_rules_.emplace(*store_, cover_members(Cover(tokens, closure)));
  }
  return *cover_rules_;
}

void SetClosure::add_mask_rules() {
  // One rule per left side, its right sides united.
  std::unordered_map<Mask, std::size_t> group_of;
  std::vector<std::pair<Mask, Mask>> groups;
  for (std::size_t k = 0; k < rules_.size(); ++k) {
    const Mask left = global_mask(rules_.left(k));
    // Rules sharing a left mask share one group, their right sides united.
    const auto [at, fresh] = group_of.emplace(left, groups.size());
    if (fresh) {
      groups.emplace_back(left, 0);
    }
    groups[at->second].second |= global_mask(rules_.right(k));
  }
  // Smaller left sides first: they imply more of the others, and a closure
  // fires in few sweeps when the rules it uses come early.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    return std::popcount(a.first) < std::popcount(b.first);
  });
  // With not too many, a group the kept ones imply is left out: closures
  // are the same, and cheaper.
  const bool reduce = groups.size() <= kMostReduced;
  for (const auto& [left, right] : groups) {
    // A group is added only when its right side has a name outside the closure of its left side
    // under the groups added so far. The sort is stable, so which ones are left out depends only
    // on the order of rules_.
    if (!reduce || (right & ~masks_->close(left, right)) != 0) {
      masks_->add(left, right);
    }
  }
}

Mask SetClosure::global_mask(std::span<const NameId> ids) const {
  Mask mask = 0;
  for (const NameId id : ids) {
    mask |= token_bit(id);
  }
  return mask;
}

Mask SetClosure::close(std::span<const NameId> part, Mask from) {
  Mask local = 0;
  if (masks_) {
    Mask start = 0;
    Mask all = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
      all |= token_bit(part[i]);
      if ((from >> i & 1) != 0) {
        start |= token_bit(part[i]);
      }
    }
    // Example: part {5, 9} and from 0b01 start from name 5's bit; local gets bit 1 only if name
    // 9's bit is in the closure.
    const Mask closure = masks_->close(start, all);
    for (std::size_t i = 0; i < part.size(); ++i) {
      if ((closure & token_bit(part[i])) != 0) {
        local |= Mask{1} << i;
      }
    }
    // The fixed bound, not the work done.
    last_work_ = cost_;
    return local;
  }
  scratch_.clear();
  // Each set bit of `from`, lowest first, names part[i]; bits &= bits - 1 clears the lowest.
  for (Mask bits = from; bits != 0; bits &= bits - 1) {
    scratch_.push_back(part[static_cast<std::size_t>(std::countr_zero(bits))]);
  }
  tokens_->reach(scratch_, part);
  last_work_ = part.size() + tokens_->closure().size() + tokens_->scanned();
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (tokens_->reached(part[i])) {
      local |= Mask{1} << i;
    }
  }
  return local;
}

bool SetClosure::reach(std::span<const NameId> from, std::span<const NameId> target) {
  if (masks_) {
    const Mask goal = global_mask(target);
    // On masks reached_ is set only here, so reached answers for the last reach, not for a close.
    reached_ = masks_->close(global_mask(from), goal);
    return (goal & ~reached_) == 0;
  }
  return tokens_->reach(from, target).complete;
}

bool SetClosure::reached(NameId id) const {
  return masks_ ? (reached_ & token_bit(id)) != 0 : tokens_->reached(id);
}

}  // namespace fdp
