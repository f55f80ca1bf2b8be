/*
 * Decides whether a decomposition preserves dependence i: z starts as its left side and grows, for
 * each active component Ri, by closure(z ∩ Ri) ∩ Ri, until it holds the right side or stops
 * growing. Components are the store's own, added at construction, then the repairer's, which may
 * be turned off or shrunk. Two interchangeable engines share the component list: masks with rules_
 * when masks_ is set, token lists with closure_ otherwise. Each test fills `used` with the
 * components that added something, in order, and replay reruns just that order. Contributions are
 * cached per component, keyed by what z held of it.
 */
#include "core/repair/repair_growth.h"

#include <bit>

namespace fdp {
namespace {

// Caps the memo: once it holds this many entries, new results are computed each time and not
// stored.
constexpr std::size_t kMemoLimit = std::size_t{1} << 18;
// Components of up to this many tokens get a dense table of 2^size contributions, 4096 entries at
// 12, built on first use.
constexpr std::uint32_t kTableTokens = 12;
// No contribution is all ones: it lies within a component of at most
// kTableTokens tokens.
constexpr Mask kUnknown = ~Mask{0};

}  // namespace

RepairGrowth::RepairGrowth(const TokenSets& tokens, bool bit_masks)
    : tokens_(tokens),
      masks_(bit_masks ? mask_sets_of(tokens) : std::nullopt),
      holders_(tokens.token_count()),
      in_z_(tokens.token_count()),
      in_y_(tokens.token_count()) {
  if (masks_) {
    rules_.emplace(masks_->tokens);
    for (std::size_t i = 0; i < masks_->left.size(); ++i) {
      rules_->add(masks_->left[i], masks_->right[i]);
    }
  } else {
    closure_.emplace(tokens);
    cover_.emplace(tokens, *closure_);
  }
  // Store components take numbers 0 to component_count()-1, which is what lets the repairer treat
  // any higher number as added.
  for (std::size_t c = 0; c < tokens.component_count(); ++c) {
    const auto part = tokens.component(c);
    add({part.begin(), part.end()});
  }
}

std::uint32_t RepairGrowth::add(std::vector<Token> component) {
  const auto c = static_cast<std::uint32_t>(components_.size());
  for (const Token t : component) {
    // holders_ lets the token-list test queue exactly the components that a newly reached token
    // may now feed.
    holders_[t].push_back(c);
  }
  Mask mask = 0;
  for (const Token t : component) {
    mask |= masks_ ? token_bit(t) : 0;
  }
  sizes_.push_back(static_cast<std::uint32_t>(component.size()));
  components_.push_back({std::move(component), true, 0});
  component_masks_.push_back(mask);
  seen_.push_back(0);
  tables_.emplace_back();
  queued_.resize(components_.size());
  return c;
}

void RepairGrowth::set_active(std::uint32_t c, bool active) { components_[c].active = active; }

void RepairGrowth::shrink(std::uint32_t c, std::vector<Token> tokens) {
  Mask mask = 0;
  for (const Token t : tokens) {
    mask |= masks_ ? token_bit(t) : 0;
  }
  component_masks_[c] = mask;
  sizes_[c] = static_cast<std::uint32_t>(tokens.size());
  // Token positions change, so table slots no longer match; the version bump keeps old memo_
  // entries from being found.
  tables_[c].clear();
  components_[c].tokens = std::move(tokens);
  ++components_[c].version;
}

void RepairGrowth::add_to_z(Token t, bool enqueue) {
  in_z_.insert(t);
  // Counts each distinct right-side token once, as start does, so y_missing_ reaching 0 means all
  // of Y is in z.
  if (in_y_.contains(t)) {
    --y_missing_;
  }
  if (!enqueue) {
    return;
  }
  for (const std::uint32_t c : holders_[t]) {
    // A component already waiting is not queued twice; test erases it when taken, so a later
    // growth can queue it again.
    if (queued_.insert(c)) {
      queue_.push_back(c);
    }
  }
}

void RepairGrowth::start(std::size_t i, std::vector<std::uint32_t>& used) {
  in_z_.clear();
  in_y_.clear();
  queued_.clear();
  queue_.clear();
  used.clear();
  y_missing_ = 0;
  for (const Token t : tokens_.right(i)) {
    if (in_y_.insert(t)) {
      ++y_missing_;
    }
  }
}

bool RepairGrowth::replay(std::size_t i, std::span<const std::uint32_t> order,
                          std::vector<std::uint32_t>& used) {
  if (masks_) {
    return replay_by_masks(i, order, used);
  }
  start(i, used);
  for (const Token t : tokens_.left(i)) {
    add_to_z(t, false);
  }
  // Only the components in `order` are swept, so this can fail where test succeeds; the repairer
  // then runs a full test.
  for (bool grew = true; grew && y_missing_ != 0;) {
    grew = false;
    for (const std::uint32_t c : order) {
      const auto added = contribution(c);
      if (!added.empty()) {
        grew = true;
        used.push_back(c);
      }
      for (const Token t : added) {
        add_to_z(t, false);
      }
    }
  }
  return y_missing_ == 0;
}

bool RepairGrowth::test(std::size_t i, std::vector<std::uint32_t>& used) {
  if (masks_) {
    return test_by_masks(i, used);
  }
  start(i, used);
  for (const Token t : tokens_.left(i)) {
    add_to_z(t, true);
  }
  // The queue grows while it is walked: an index, not iterators.
  for (std::size_t head = 0; head < queue_.size() && y_missing_ != 0; ++head) {
    const std::uint32_t c = queue_[head];
    queued_.erase(c);
    const auto added = contribution(c);
    if (!added.empty()) {
      used.push_back(c);
    }
    for (const Token t : added) {
      add_to_z(t, true);
    }
  }
  return y_missing_ == 0;
}

bool RepairGrowth::test_by_masks(std::size_t i, std::vector<std::uint32_t>& used) {
  used.clear();
  const Mask y = masks_->right[i];
  z_ = masks_->left[i];
  // All ones never equals z ∩ part, so every component gets its first look.
  std::fill(seen_.begin(), seen_.end(), ~Mask{0});
  for (bool grew = true; grew && (y & ~z_) != 0;) {
    grew = false;
    for (std::uint32_t c = 0; c < components_.size() && (y & ~z_) != 0; ++c) {
      const Mask inside = z_ & component_masks_[c];
      // Skipped when z ∩ Ri is unchanged since the last look (its contribution is already in z),
      // when Ri is wholly in z (nothing to add), or when Ri is off.
      if (inside == seen_[c] || inside == component_masks_[c] || !components_[c].active) {
        continue;
      }
      seen_[c] = inside;
      if (const Mask added = contribution_by_masks(c); added != 0) {
        z_ |= added;
        used.push_back(c);
        grew = true;
      }
    }
  }
  return (y & ~z_) == 0;
}

bool RepairGrowth::replay_by_masks(std::size_t i, std::span<const std::uint32_t> order,
                                   std::vector<std::uint32_t>& used) {
  used.clear();
  const Mask y = masks_->right[i];
  z_ = masks_->left[i];
  for (bool grew = true; grew && (y & ~z_) != 0;) {
    grew = false;
    for (const std::uint32_t c : order) {
      if (const Mask added = components_[c].active ? contribution_by_masks(c) : 0; added != 0) {
        z_ |= added;
        used.push_back(c);
        grew = true;
      }
    }
  }
  return (y & ~z_) == 0;
}

Mask RepairGrowth::contribution_by_masks(std::uint32_t c) {
  const Mask part = component_masks_[c];
  const Mask inside = z_ & part;
  if (inside == 0 || inside == part) {
    return 0;
  }
  // What closure(inside) ∩ Ri adds to inside depends on nothing else.
  if (sizes_[c] <= kTableTokens) {
    std::vector<Mask>& table = tables_[c];
    if (table.empty()) {
      table.assign(std::size_t{1} << sizes_[c], kUnknown);
    }
    Mask& entry = table[packed(inside, part)];
    if (entry == kUnknown) {
      entry = rules_->close(inside, part) & part & ~inside;
    }
    // The entry is relative to `inside` only; removing z drops tokens other components already
    // added since.
    return entry & ~z_;
  }
  // The version keeps results for a component's tokens before a shrink from answering for its
  // tokens after.
  const MemoKey key{inside, c, components_[c].version};
  Mask found = 0;
  if (const auto known = memo_.find(key); known != memo_.end()) {
    found = known->second;
  } else {
    found = rules_->close(inside, part) & part & ~inside;
    if (memo_.size() < kMemoLimit) {
      memo_.emplace(key, found);
    }
  }
  return found & ~z_;
}

std::span<const Token> RepairGrowth::contribution(std::uint32_t c) {
  const Component& part = components_[c];
  if (!part.active) {
    return {};
  }
  inside_.clear();
  std::uint64_t inside_bits = 0;
  for (std::size_t p = 0; p < part.tokens.size(); ++p) {
    if (in_z_.contains(part.tokens[p])) {
      inside_.push_back(part.tokens[p]);
      // Bit p marks position p of the component; for tokens [4,7,9] with only 7 in z, inside_bits
      // is 0b010.
      inside_bits |= p < kMaskTokens ? std::uint64_t{1} << p : 0;
    }
  }
  if (inside_.size() == part.tokens.size() || inside_.empty()) {
    return {};
  }
  // Wider components have no bit per position, so their reach is returned directly and never
  // memoised.
  if (part.tokens.size() > kMaskTokens) {
    return closure_->reach(inside_, part.tokens).found;
  }
  const MemoKey key{inside_bits, c, part.version};
  std::uint64_t added_bits = 0;
  if (const auto known = memo_.find(key); known != memo_.end()) {
    added_bits = known->second;
  } else {
    closure_->reach(inside_, part.tokens);
    for (std::size_t p = 0; p < part.tokens.size(); ++p) {
      if ((inside_bits >> p & 1U) == 0 && closure_->reached(part.tokens[p])) {
        added_bits |= std::uint64_t{1} << p;
      }
    }
    if (memo_.size() < kMemoLimit) {
      memo_.emplace(key, added_bits);
    }
  }
  added_.clear();
  // Turns position bits back into tokens, lowest first: added_bits 0b100 for [4,7,9] gives [9].
  for (; added_bits != 0; added_bits &= added_bits - 1) {
    added_.push_back(part.tokens[static_cast<std::size_t>(std::countr_zero(added_bits))]);
  }
  return added_;
}

}  // namespace fdp
