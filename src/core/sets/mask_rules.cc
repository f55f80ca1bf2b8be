#include "core/sets/mask_rules.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <type_traits>

namespace fdp {
namespace {

// The closures by counts that must find the sweeps cheaper before the
// sweeps' index is built for them (see counts_within).
constexpr std::size_t kAsksForSweeps = 8;

}  // namespace

template <typename Set>
MaskRulesOf<Set>::MaskRulesOf(std::size_t tokens) : tokens_(tokens) {}

template <typename Set>
MaskRulesOf<Set>::MaskRulesOf(std::size_t tokens, std::span<const Set> left,
                              std::span<const Set> right)
    : tokens_(tokens), left_(left), right_(right) {
  left_starts_.reserve(left.size() + 1);
  for (std::size_t r = 0; r < left.size(); ++r) {
    on_left_ |= left[r];
    const std::size_t sides = token_count_of(left[r]);
    left_starts_.push_back(left_starts_.back() + static_cast<std::uint32_t>(sides));
    // A rule that adds nothing, such as ∅ -> ∅, is indexed like any other,
    // where it never fires to any effect; only this list must do without it.
    if (sides == 0 && !fdp::within(right[r], left[r])) {
      no_left_.push_back(static_cast<std::uint32_t>(r));
    }
  }
}

template <typename Set>
void MaskRulesOf<Set>::add(const Set& left, const Set& right) {
  if (fdp::within(right, left)) {
    return;
  }
  const std::size_t rule = size();
  own_left_.push_back(left);
  own_right_.push_back(right);
  left_ = own_left_;
  right_ = own_right_;
  file_rule(rule, left);
}

template <typename Set>
void MaskRulesOf<Set>::use_pool(std::span<const Set> left, std::span<const Set> right) {
  pool_left_ = left;
  pool_right_ = right;
}

template <typename Set>
void MaskRulesOf<Set>::add_from(std::size_t i) {
  const Set& left = pool_left_[i];
  if (!left_.empty()) {
    add(left, pool_right_[i]);  // rules taken by number come first
    return;
  }
  if (fdp::within(pool_right_[i], left)) {
    return;
  }
  const std::size_t rule = size();
  pooled_.push_back(static_cast<std::uint32_t>(i));
  file_rule(rule, left);
}

template <typename Set>
void MaskRulesOf<Set>::file_rule(std::size_t rule, const Set& left) {
  on_left_ |= left;
  const std::size_t sides = token_count_of(left);
  left_starts_.push_back(left_starts_.back() + static_cast<std::uint32_t>(sides));
  if (sides == 0) {
    no_left_.push_back(static_cast<std::uint32_t>(rule));
  }
}

template <typename Set>
void MaskRulesOf<Set>::index_for_within() const {
  if (keyed_rules_ == size() && !key_starts_.empty()) {
    return;
  }
  // Each rule under the token of its left side with the fewest rules before
  // it, so that no token's list grows long when many left sides share one.
  std::vector<Token> keys(size());
  key_starts_.assign(tokens_ + 1, 0);
  for (std::size_t r = 0; r < size(); ++r) {
    bool first = true;
    for_each_token(left(r), [&](Token t) {
      keys[r] = first || key_starts_[t + 1] < key_starts_[keys[r] + 1] ? t : keys[r];
      first = false;
    });
    key_starts_[keys[r] + 1] += first ? 0 : 1;
  }
  for (std::size_t t = 0; t < tokens_; ++t) {
    key_starts_[t + 1] += key_starts_[t];
  }
  keyed_.resize(key_starts_[tokens_]);
  std::vector<std::uint32_t> filled(key_starts_.begin(), key_starts_.end() - 1);
  for (std::size_t r = 0; r < size(); ++r) {
    if (!is_empty(left(r))) {
      keyed_[filled[keys[r]]++] = {static_cast<std::uint32_t>(r), folded(left(r))};
    }
  }
  keyed_rules_ = size();
}

template <typename Set>
void MaskRulesOf<Set>::index_for_sweeps() {
  for (; swept_ < size(); ++swept_) {
    if (swept_ % 64 == 0) {
      with_.resize(with_.size() + tokens_, 0);
    }
    Mask* with = &with_[swept_ / 64 * tokens_];
    for_each_token(left(swept_), [&](Token t) { with[t] |= Mask{1} << (swept_ % 64); });
  }
}

template <typename Set>
void MaskRulesOf<Set>::index_for_counts() {
  if (counted_ == 0) {
    // The rules there are now, in one array; those added later go to a
    // list per token.
    first_with_starts_.assign(tokens_ + 1, 0);
    for (std::size_t r = 0; r < size(); ++r) {
      for_each_token(left(r), [&](Token t) { ++first_with_starts_[t + 1]; });
    }
    for (std::size_t t = 0; t < tokens_; ++t) {
      first_with_starts_[t + 1] += first_with_starts_[t];
    }
    first_with_.resize(first_with_starts_[tokens_]);
    std::vector<std::uint32_t> filled(first_with_starts_.begin(), first_with_starts_.end() - 1);
    for (std::size_t r = 0; r < size(); ++r) {
      for_each_token(left(r),
                     [&](Token t) { first_with_[filled[t]++] = static_cast<std::uint32_t>(r); });
    }
    counted_ = size();
  }
  if (counted_ < size() && later_with_.empty()) {
    later_with_.resize(tokens_);
  }
  for (; counted_ < size(); ++counted_) {
    for_each_token(left(counted_), [&](Token t) {
      later_with_[t].push_back(static_cast<std::uint32_t>(counted_));
    });
  }
  unmet_.resize(size(), 0);
  stamps_.resize(size(), 0);
}

template <typename Set>
bool MaskRulesOf<Set>::sweep(Set& reached, const Set& target) {
  bool fired_any = false;
  for (std::size_t w = 0; w < fired_.size(); ++w) {
    const Mask* with = &with_[w * tokens_];
    Mask blocked = fired_[w];
    for_each_token(on_left_ & ~reached, [&](Token t) { blocked |= with[t]; });
    Mask fresh = ~blocked;
    if (fresh == 0) {
      continue;
    }
    fired_[w] |= fresh;
    fired_any = true;
    for (; fresh != 0; fresh &= fresh - 1) {
      reached |= right(w * 64 + static_cast<std::size_t>(std::countr_zero(fresh)));
    }
    if (fdp::within(target, reached)) {
      return true;
    }
  }
  return fired_any;
}

template <typename Set>
void MaskRulesOf<Set>::within(const Set& set, std::vector<std::uint32_t>& rules) const {
  const std::size_t begin = rules.size();
  rules.insert(rules.end(), no_left_.begin(), no_left_.end());
  index_for_within();
  const Mask fold = folded(set);
  for_each_token(set, [&](Token t) {
    for (std::uint32_t k = key_starts_[t]; k < key_starts_[t + 1]; ++k) {
      const Keyed& keyed = keyed_[k];
      if ((keyed.fold & ~fold) == 0 && fdp::within(left(keyed.rule), set)) {
        rules.push_back(keyed.rule);
      }
    }
  });
  std::sort(rules.begin() + static_cast<std::ptrdiff_t>(begin), rules.end());
}

template <typename Set>
bool MaskRulesOf<Set>::adds_to(const Set& set) const {
  if (std::any_of(no_left_.begin(), no_left_.end(),
                  [&](std::uint32_t rule) { return !fdp::within(right(rule), set); })) {
    return true;
  }
  index_for_within();
  const Mask fold = folded(set);
  bool adds = false;
  for_each_token(set, [&](Token t) {
    for (std::uint32_t k = key_starts_[t]; k < key_starts_[t + 1] && !adds; ++k) {
      const Keyed& keyed = keyed_[k];
      adds = (keyed.fold & ~fold) == 0 && fdp::within(left(keyed.rule), set) &&
             !fdp::within(right(keyed.rule), set);
    }
  });
  return adds;
}

template <typename Set>
Set MaskRulesOf<Set>::close(const Set& from, const Set& enough) {
  Set reached = from;
  const std::size_t words = (size() + 63) / 64;
  const std::size_t sweep_words = token_count_of(on_left_ & ~from) * words;
  // Rules that all together cost less than two sweeps: no budget but the
  // switch below; else at most a sweep's worth of rules taken.
  const std::size_t budget = left_starts_.back() < 2 * sweep_words ? ~std::size_t{0} : sweep_words;
  if (counts_within(reached, enough, budget, words)) {
    return reached;
  }
  // `reached` lies between `from` and its closure: both have one closure.
  return close_by_sweeps(reached, enough);
}

template <typename Set>
Set MaskRulesOf<Set>::close_by_counts(const Set& from, const Set& enough) {
  Set reached = from;
  counts_within(reached, enough, ~std::size_t{0});
  return reached;
}

template <typename Set>
Set MaskRulesOf<Set>::close_by_counts_then_sweeps(const Set& from, const Set& enough,
                                                  std::size_t budget) {
  Set reached = from;
  if (counts_within(reached, enough, budget)) {
    return reached;
  }
  // `reached` lies between `from` and its closure: both have one closure.
  return close_by_sweeps(reached, enough);
}

template <typename Set>
bool MaskRulesOf<Set>::counts_within(Set& reached, const Set& enough, std::size_t budget,
                                     std::size_t sweep_words) {
  if (fdp::within(enough, reached) || size() == 0) {
    return true;
  }
  // With sweep_words: the tokens some left side holds that are not reached
  // yet, each a word per 64 rules in a sweep.
  std::size_t blocking = sweep_words != 0 ? token_count_of(on_left_ & ~reached) : 0;
  std::size_t switch_words = sweep_words;
  std::size_t taken = 0;
  index_for_counts();
  if (++epoch_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    epoch_ = 1;
  }
  queue_.clear();
  for_each_token(reached, [this](Token t) { queue_.push_back(t); });
  // Whether firing `rule` reached all of `enough`.
  const auto fire = [&](std::uint32_t rule) {
    const Set fresh = right(rule) & ~reached;
    if (is_empty(fresh)) {
      return false;
    }
    reached |= fresh;
    for_each_token(fresh, [this](Token t) { queue_.push_back(t); });
    if (sweep_words != 0) {
      blocking -= token_count_of(fresh & on_left_);
    }
    return fdp::within(enough, reached);
  };
  for (const std::uint32_t rule : no_left_) {
    if (fire(rule)) {
      return true;
    }
  }
  // Whether one more token of `rule`'s left side reached fires it and so
  // reaches all of `enough`, or the budget is spent (checked after).
  const auto take = [&](std::uint32_t rule) {
    if (budget == 0) {
      return true;
    }
    --budget;
    ++taken;
    if (stamps_[rule] != epoch_) {
      stamps_[rule] = epoch_;
      unmet_[rule] = left_starts_[rule + 1] - left_starts_[rule];
    }
    return --unmet_[rule] == 0 && fire(rule);
  };
  // The queue grows as rules fire, so it is read by place.
  for (std::size_t head = 0; head < queue_.size();) {
    // Once the rules taken cost as much as a sweep from here would (a rule
    // taken costs about four word operations of a sweep), the sweeps go on:
    // a closure that stays small pays only for its tokens' rules, one that
    // grows large about as much again in sweeps as it spent on counts.
    if (switch_words != 0 && 4 * taken > blocking * switch_words) {
      // The index of the sweeps costs about a sweep and its memory: it is
      // built once closures have asked for it kAsksForSweeps times, after
      // which they all switch.
      if (swept_ != 0 || ++sweeps_asked_ >= kAsksForSweeps) {
        return false;
      }
      switch_words = 0;
    }
    const Token t = queue_[head++];
    const auto first =
        std::span(first_with_)
            .subspan(first_with_starts_[t], first_with_starts_[t + 1] - first_with_starts_[t]);
    if (std::any_of(first.begin(), first.end(), take) ||
        (!later_with_.empty() && std::any_of(later_with_[t].begin(), later_with_[t].end(), take))) {
      return budget != 0 || fdp::within(enough, reached);
    }
  }
  return true;
}

template <typename Set>
Set MaskRulesOf<Set>::close_by_sweeps(const Set& from, const Set& enough) {
  Set reached = from;
  if (fdp::within(enough, reached) || size() == 0) {
    return reached;
  }
  index_for_sweeps();
  // Bits past the last rule count as fired, so they never fire.
  fired_.assign((size() + 63) / 64, 0);
  if (const std::size_t used = size() % 64; used != 0) {
    fired_.back() = ~Mask{0} << used;
  }
  while (sweep(reached, enough) && !fdp::within(enough, reached)) {
  }
  return reached;
}

template class MaskRulesOf<Mask>;
template class MaskRulesOf<Bits<2>>;
template class MaskRulesOf<Bits<3>>;
template class MaskRulesOf<Bits<4>>;
template class MaskRulesOf<Bits<5>>;
template class MaskRulesOf<Bits<6>>;
template class MaskRulesOf<Bits<8>>;
template class MaskRulesOf<Bits<16>>;

}  // namespace fdp
