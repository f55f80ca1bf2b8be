/*
 * Grows a token set z from X and counts how many tokens of Y are still outside it. `grow` resets
 * through `start` and queues every component holding a token of X. It then takes the lowest queued
 * component of the current pass and adds its contribution, and `add` queues every other component
 * holding each new token. Components below the last one taken wait for the next pass.
 * Contributions of components of up to 64 tokens are remembered by the mask of their tokens
 * already in z.
 */
#include "core/engine/z_growth.h"

#include <algorithm>
#include <bit>

namespace fdp {
namespace {

// Components of up to this many tokens have their contributions remembered.
constexpr std::size_t kMaskBits = 64;
// At most this many contributions are remembered (a few MiB).

}  // namespace

// The stamp sets are sized once, two over tokens and one over components, so every token and
// component number must be below those counts.
ZGrowth::ZGrowth(const TokenSets& tokens, TokenClosure& closure)
    : tokens_(tokens),
      closure_(closure),
      in_z_(tokens.token_count()),
      in_y_(tokens.token_count()),
      queued_(tokens.component_count()) {}

void ZGrowth::start(std::span<const Token> x, std::span<const Token> y) {
  in_z_.clear();
  in_y_.clear();
  queued_.clear();
  z_.clear();
  this_pass_.clear();
  next_pass_.clear();
  next_in_pass_ = 0;
  pass_ = 1;
  for (const Token t : x) {
    in_z_.insert(t);
    z_.push_back(t);
  }
  y_missing_ = 0;
  for (const Token t : y) {
    // A y token already in x is never counted, and the count rises only when insert reports a new
    // member, so a repeat in y counts once.
    if (!in_z_.contains(t) && in_y_.insert(t)) {
      ++y_missing_;
    }
  }
}

void ZGrowth::enqueue(std::uint32_t component) {
  if (!queued_.insert(component)) {
    return;
  }
  // Example: after component 5 is taken, next_in_pass_ is 6, so component 7 joins this pass's heap
  // while component 2 waits for the next pass, keeping input order within a pass.
  if (component >= next_in_pass_) {
    this_pass_.push_back(component);
    std::push_heap(this_pass_.begin(), this_pass_.end(), std::greater<>());
  } else {
    next_pass_.push_back(component);
  }
}

bool ZGrowth::next_component(std::uint32_t& component) {
  if (this_pass_.empty()) {
    if (next_pass_.empty()) {
      return false;
    }
    std::swap(this_pass_, next_pass_);
    std::make_heap(this_pass_.begin(), this_pass_.end(), std::greater<>());
    ++pass_;
  }
  std::pop_heap(this_pass_.begin(), this_pass_.end(), std::greater<>());
  component = this_pass_.back();
  this_pass_.pop_back();
  // Unmarking it lets a later growth of z ∩ Ri queue it again, in this pass or the next.
  queued_.erase(component);
  // Widened before the + 1 so that the largest uint32 component cannot wrap to 0.
  next_in_pass_ = std::size_t{component} + 1;
  return true;
}

void ZGrowth::add(Token t, std::size_t from_component) {
  in_z_.insert(t);
  z_.push_back(t);
  if (in_y_.contains(t)) {
    --y_missing_;
  }
  // Ri's own additions lie within closure(z ∩ Ri): they cannot make Ri grow.
  for (const std::uint32_t c : tokens_.components_with(t)) {
    if (c != from_component) {
      enqueue(c);
    }
  }
}

void ZGrowth::visit(std::uint32_t component) {
  for (const Token t : contribution(component)) {
    add(t, component);
  }
}

std::span<const Token> ZGrowth::contribution(std::uint32_t component) {
  const std::span<const Token> part = tokens_.component(component);
  if (part.size() <= kMaskBits) {
    return contribution_by_mask(component);
  }
  inside_.clear();
  for (const Token t : part) {
    if (in_z_.contains(t)) {
      inside_.push_back(t);
    }
  }
  // Every token of Ri is already in z, so the closure is not run.
  if (inside_.size() == part.size()) {
    return {};
  }
  return closure_.reach(inside_, part).found;
}

std::span<const Token> ZGrowth::contribution_by_mask(std::uint32_t component) {
  const std::span<const Token> part = tokens_.component(component);
  std::uint64_t inside = 0;
  for (std::size_t p = 0; p < part.size(); ++p) {
    if (in_z_.contains(part[p])) {
      inside |= std::uint64_t{1} << p;
    }
  }
  added_.clear();
  // A shift by 64 is undefined, so a full 64-token component takes all ones; a 3-token one gets
  // 0b111.
  const std::uint64_t all =
      part.size() == kMaskBits ? ~std::uint64_t{0} : (std::uint64_t{1} << part.size()) - 1;
  if (inside == all) {
    return added_;
  }
  std::uint64_t added = 0;
  // The key is the component together with the mask of its tokens in z. The stored value is the
  // mask of tokens outside z that the closure reached.
  if (const std::uint64_t* known = memo_.find(inside, component)) {
    added = *known;
  } else {
    inside_.clear();
    for (std::size_t p = 0; p < part.size(); ++p) {
      if ((inside >> p & 1U) != 0) {
        inside_.push_back(part[p]);
      }
    }
    closure_.reach(inside_, part);
    for (std::size_t p = 0; p < part.size(); ++p) {
      if ((inside >> p & 1U) == 0 && closure_.reached(part[p])) {
        added |= std::uint64_t{1} << p;
      }
    }
    memo_.remember(inside, component, added);
  }
  for (std::size_t p = 0; p < part.size(); ++p) {
    if ((added >> p & 1U) != 0) {
      added_.push_back(part[p]);
    }
  }
  // added_ is reused by every call, so the returned span holds only until the next contribution.
  return added_;
}

bool ZGrowth::grow(std::span<const Token> x, std::span<const Token> y, bool stop_when_covered,
                   std::vector<Step>* steps) {
  start(x, y);
  // When Y lies within X this returns true before any component is queued, so steps stays
  // untouched.
  if (stop_when_covered && y_missing_ == 0) {
    return true;
  }
  for (const Token t : x) {
    for (const std::uint32_t c : tokens_.components_with(t)) {
      enqueue(c);
    }
  }
  std::uint32_t component = 0;
  while (next_component(component)) {
    const std::size_t before = z_.size();
    visit(component);
    // A visit that added nothing is neither recorded nor checked for covering Y.
    if (z_.size() == before) {
      continue;
    }
    if (steps != nullptr) {
      steps->push_back({pass_, component, z_.size()});
    }
    if (stop_when_covered && y_missing_ == 0) {
      return true;
    }
  }
  return y_missing_ == 0;
}

}  // namespace fdp
