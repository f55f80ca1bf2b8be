#include "core/normal/set_closure.h"

#include <bit>

#include "core/engine/mask_sets.h"

namespace fdp {

SetClosure::SetClosure(const Dependence& store, std::span<const std::uint32_t> chased)
    : rules_(store, chased), names_(store.names().size()) {
  const std::size_t names = names_;
  if (names <= MaskSets::kMostTokens) {
    masks_.emplace(names);
    for (std::size_t k = 0; k < rules_.size(); ++k) {
      masks_->add(global_mask(rules_.left(k)), global_mask(rules_.right(k)));
    }
    // A sweep is a word per name outside the set and per 64 rules; a
    // closure takes a few.
    cost_ = 4 * (masks_->size() / 64 + 1) * (names + 1);
  } else {
    tokens_.emplace(names, rules_.size());
    std::size_t total = 0;
    for (std::size_t k = 0; k < rules_.size(); ++k) {
      tokens_->add_rule(rules_.left(k), rules_.right(k));
      total += rules_.left(k).size() + rules_.right(k).size();
    }
    cost_ = total + names;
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
    const Mask closure = masks_->close(start, all);
    for (std::size_t i = 0; i < part.size(); ++i) {
      if ((closure & token_bit(part[i])) != 0) {
        local |= Mask{1} << i;
      }
    }
    return local;
  }
  scratch_.clear();
  for (Mask bits = from; bits != 0; bits &= bits - 1) {
    scratch_.push_back(part[static_cast<std::size_t>(std::countr_zero(bits))]);
  }
  tokens_->reach(scratch_, part);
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
    reached_ = masks_->close(global_mask(from), goal);
    return (goal & ~reached_) == 0;
  }
  return tokens_->reach(from, target).complete;
}

bool SetClosure::reached(NameId id) const {
  return masks_ ? (reached_ & token_bit(id)) != 0 : tokens_->reached(id);
}

}  // namespace fdp
