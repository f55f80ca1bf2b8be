#include "core/engine/traced_growth.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace fdp {
namespace {

// At most this many entries in each bounded map.
constexpr std::size_t kMemoLimit = std::size_t{1} << 16;
// A component with more dependences inside than this takes closures at once.
constexpr std::size_t kMostInsideRules = 256;

// All ones: never a z ∩ Ri that needs a visit (it would be the whole
// component, which adds nothing), nor a closure over fewer tokens than a Set
// holds.
template <typename Set>
Set never() {
  return full_set<Set>();
}

void clear_bit(std::vector<Mask>& bits, std::size_t at) {
  bits[at / 64] &= ~(Mask{1} << (at % 64));
}

// The eight queue bytes from `bytes` as one word, and the place of its first
// nonzero byte among them (lowest address first, whatever the byte order).
std::uint64_t word_at(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}
std::size_t first_byte(std::uint64_t word) {
  return static_cast<std::size_t>(std::endian::native == std::endian::little
                                      ? std::countr_zero(word) / 8
                                      : std::countl_zero(word) / 8);
}

}  // namespace

template <typename Set>
TracedGrowthOf<Set>::TracedGrowthOf(const MaskSetsOf<Set>& masks, std::size_t most_eager_entries)
    : masks_(masks),
      all_(masks.tokens),
      holder_starts_(masks.tokens + 1, 0),
      token_starts_(masks.components.size() + 1, 0),
      now_((masks.components.size() + 7) / 8 * 8, 0),
      later_(now_.size(), 0),
      large_slots_(masks.components.size(), 0),
      inside_rules_(masks.components.size()),
      inside_state_(masks.components.size(), InsideRules::kUnsearched),
      table_starts_(masks.components.size(), kNoTable),
      token_closures_(masks.tokens, never<Set>()) {
  for (std::size_t i = 0; i < masks.left.size(); ++i) {
    all_.add(masks.left[i], masks.right[i]);
  }
  // Counted first, then placed: each token's holders in ascending order.
  for (const Set& part : masks.components) {
    for_each_token(part, [&](Token t) { ++holder_starts_[t + 1]; });
  }
  for (std::size_t t = 0; t < masks.tokens; ++t) {
    holder_starts_[t + 1] += holder_starts_[t];
  }
  holders_.resize(holder_starts_.back());
  lay_out_tables(most_eager_entries);
  std::vector<std::uint32_t> placed(holder_starts_.begin(), holder_starts_.end() - 1);
  for (std::size_t c = 0; c < masks.components.size(); ++c) {
    const bool small = masks.component_sizes[c] <= kTableTokens;
    unsigned k = 0;
    for_each_token(masks.components[c], [&](Token t) {
      const std::uint32_t bit = small ? 1U << k++ : 0;
      holders_[placed[t]++] = {static_cast<std::uint32_t>(c), bit};
      if (small) {
        tokens_of_.push_back(t);
      }
    });
    token_starts_[c + 1] = static_cast<std::uint32_t>(tokens_of_.size());
    if (!small) {
      large_slots_[c] = static_cast<std::uint32_t>(seen_.size());
      seen_.push_back(never<Set>());
    }
  }
  empty_closes_empty_ = is_empty(all_.close(Set{}));
}

template <typename Set>
void TracedGrowthOf<Set>::lay_out_tables(std::size_t most_eager_entries) {
  tables_.assign(std::size_t{1} << kTableTokens, kNoLocal);
  bases_.assign(masks_.components.size(), 0);
  maybe_.assign(tables_.size() / 64, ~Mask{0});
  std::size_t entries = 0;
  for (const std::uint32_t size : masks_.component_sizes) {
    entries += size <= kTableTokens ? std::size_t{1} << size : 0;
  }
  if (entries > most_eager_entries) {
    return;
  }
  for (std::size_t c = 0; c < masks_.components.size(); ++c) {
    const std::uint32_t size = masks_.component_sizes[c];
    if (size <= kTableTokens) {
      table_starts_[c] = static_cast<std::uint32_t>(tables_.size());
      bases_[c] = table_starts_[c];
      tables_.resize(tables_.size() + (std::size_t{1} << size), kNoLocal);
    }
  }
  maybe_.assign((tables_.size() + 63) / 64, ~Mask{0});
}

template <typename Set>
Set TracedGrowthOf<Set>::grow(const Set& x, const Set& y, bool stop_when_covered) {
  steps_.clear();
  Set z = x;
  if (stop_when_covered && within(y, z)) {
    return z;
  }
  start(x);
  for (std::size_t pass = 1;; ++pass) {
    bool any = false;
    std::uint8_t* const now = now_.data();
    // A visit queues components after it in this pass, also in the same
    // word: the word is read again after each.
    for (std::size_t w = 0; w < now_.size(); w += 8) {
      for (std::uint64_t word = word_at(now + w); word != 0; word = word_at(now + w)) {
        any = true;
        const auto c = static_cast<std::uint32_t>(w + first_byte(word));
        now[c] = 0;
        const Set added = visit(c, z);
        if (is_empty(added)) {
          continue;
        }
        steps_.push_back({pass, c, added});
        // The step that covers y ends the run: nothing is queued for it.
        if (stop_when_covered && within(y, z | added)) {
          return z | added;
        }
        add_to_z(z, added, c);
      }
    }
    if (!any) {
      return z;
    }
    now_.swap(later_);
  }
}

template <typename Set>
void TracedGrowthOf<Set>::start(const Set& x) {
  std::fill(now_.begin(), now_.end(), 0);
  std::fill(later_.begin(), later_.end(), 0);
  at_ = bases_;
  std::fill(seen_.begin(), seen_.end(), never<Set>());
  Set none{};
  add_to_z(none, x, kNoComponent);
  if (!empty_closes_empty_) {
    std::fill_n(now_.begin(), masks_.components.size(), std::uint8_t{1});
  }
}

template <typename Set>
void TracedGrowthOf<Set>::add_to_z(Set& z, const Set& added, std::uint32_t component) {
  z |= added;
  std::uint32_t* const at = at_.data();
  const Mask* const maybe = maybe_.data();
  std::uint8_t* const now = now_.data();
  std::uint8_t* const later = later_.data();
  const std::uint32_t split = component == kNoComponent ? 0 : component;
  const Holder* const holders = holders_.data();
  const std::uint32_t* const starts = holder_starts_.data();
  for_each_token(added, [&](Token t) {
    queue_holders(holders + starts[t], holders + starts[t + 1], component, split, at, maybe, now,
                  later);
  });
}

template <typename Set>
void TracedGrowthOf<Set>::queue_holders(const Holder* holder, const Holder* end,
                                        std::uint32_t component, std::uint32_t split,
                                        std::uint32_t* at, const Mask* maybe, std::uint8_t* now,
                                        std::uint8_t* later) {
  // In ascending order: those before `split` come in the next pass, then
  // `component` itself, if it holds the token, stays out, then the rest.
  // Without a branch on whether a component may add, which would go either
  // way at random: its queue byte is ORed with a zero when it may not.
  const auto queue = [&](const Holder& one, std::uint8_t* bytes) {
    const std::uint32_t c = one.component;
    // A token joins z once in a run, so adding its bit sets it. A large
    // component's bit is 0 and it looks at the block of unknowns: it is
    // queued whatever z ∩ Ri is.
    const std::uint32_t place = at[c] + one.bit;
    at[c] = place;
    bytes[c] |= static_cast<std::uint8_t>(maybe[place / 64] >> (place % 64) & 1U);
  };
  for (; holder != end && holder->component < split; ++holder) {
    queue(*holder, later);
  }
  if (holder != end && holder->component == component) {
    at[component] += holder->bit;
    ++holder;
  }
  for (; holder != end; ++holder) {
    queue(*holder, now);
  }
}

template <typename Set>
Set TracedGrowthOf<Set>::visit(std::uint32_t c, const Set& z) {
  return masks_.component_sizes[c] <= kTableTokens ? visit_small(c) : visit_large(c, z);
}

template <typename Set>
Set TracedGrowthOf<Set>::visit_small(std::uint32_t c) {
  const auto inside = static_cast<Local>(at_[c] - bases_[c]);
  const auto size = masks_.component_sizes[c];
  if (table_starts_[c] == kNoTable) {
    table_starts_[c] = static_cast<std::uint32_t>(tables_.size());
    tables_.resize(tables_.size() + (std::size_t{1} << size), kNoLocal);
  }
  Local& entry = tables_[table_starts_[c] + inside];
  if (entry == kNoLocal) {
    const auto whole = static_cast<Local>((1U << size) - 1);
    entry = inside == whole
                ? Local{0}
                : static_cast<Local>(packed(computed_contribution(c, set_of_local(c, inside)),
                                            masks_.components[c]));
  }
  if (entry == 0 && bases_[c] != 0) {
    clear_bit(maybe_, bases_[c] + inside);
  }
  return entry == 0 ? Set{} : set_of_local(c, entry);
}

template <typename Set>
Set TracedGrowthOf<Set>::visit_large(std::uint32_t c, const Set& z) {
  const Set& part = masks_.components[c];
  const Set inside = z & part;
  Set& seen = seen_[large_slots_[c]];
  if (inside == seen || inside == part) {
    return Set{};
  }
  seen = inside;
  if (const Set* known = contributions_.find(inside, c)) {
    return *known;
  }
  const Set added = computed_contribution(c, inside);
  contributions_.remember(inside, c, added);
  return added;
}

template <typename Set>
Set TracedGrowthOf<Set>::set_of_local(std::uint32_t c, Local local) const {
  Set set{};
  const Token* tokens = tokens_of_.data() + token_starts_[c];
  for (unsigned bits = local; bits != 0; bits &= bits - 1) {
    set |= set_of_token<Set>(tokens[std::countr_zero(bits)]);
  }
  return set;
}

template <typename Set>
Set TracedGrowthOf<Set>::computed_contribution(std::uint32_t component, const Set& inside) {
  const Set& part = masks_.components[component];
  bool fires = false;
  const Set near = reach_inside(component, inside, fires);
  if (!fires) {
    return Set{};
  }
  if (near == part || bounded_by_supersets(inside, part, near)) {
    return near & ~inside;
  }
  return closure_towards(inside, part, near) & part & ~inside;
}

template <typename Set>
Set TracedGrowthOf<Set>::reach_inside(std::uint32_t component, const Set& inside, bool& fires) {
  std::vector<std::uint32_t>& rules = inside_rules_[component];
  if (inside_state_[component] == InsideRules::kUnsearched) {
    all_.within(masks_.components[component], rules);
    inside_state_[component] = InsideRules::kListed;
    if (rules.size() > kMostInsideRules) {
      inside_state_[component] = InsideRules::kTooMany;
      std::vector<std::uint32_t>().swap(rules);
    }
  }
  if (inside_state_[component] == InsideRules::kTooMany) {
    fires = true;
    return inside;
  }
  // Each rule that fires from `near` adds its right side's names in Ri to
  // it; none firing from `inside` means closure(inside) = inside.
  const Set& part = masks_.components[component];
  Set near = inside;
  for (bool grew = true; grew;) {
    grew = false;
    for (const std::uint32_t r : rules) {
      if (within(all_.left(r), near) && !within(all_.right(r), near)) {
        fires = true;
        const Set more = all_.right(r) & part;
        grew = grew || !within(more, near);
        near |= more;
      }
    }
  }
  return near;
}

template <typename Set>
Set TracedGrowthOf<Set>::closure_towards(const Set& from, const Set& goal, const Set& near) {
  auto known = closures_.find(from);
  if (known != closures_.end() && (known->second.whole || within(goal, known->second.reached))) {
    return known->second.reached;
  }
  // What was reached before, or from its subsets, lies within the closure
  // of `from`, as `near` does: starting there leaves the sweeps little to
  // do.
  const Set start = near | (known != closures_.end() ? known->second.reached : closed_tokens(from));
  PartClosure closed{all_.close(start, goal), false};
  closed.whole = !within(goal, closed.reached);
  if (known != closures_.end()) {
    known->second = closed;
  } else if (closures_.size() < kMemoLimit) {
    closures_.emplace(from, closed);
  }
  return closed.reached;
}

template <typename Set>
bool TracedGrowthOf<Set>::bounded_by_supersets(const Set& inside, const Set& part,
                                               const Set& near) {
  bool bounded = false;
  for_each_token(part & ~inside, [&](Token t) {
    if (bounded) {
      return;
    }
    const auto known = closures_.find(inside | set_of_token<Set>(t));
    bounded = known != closures_.end() && known->second.whole &&
              within(known->second.reached & part, near);
  });
  return bounded;
}

template <typename Set>
Set TracedGrowthOf<Set>::closed_tokens(const Set& from) {
  Set reached = from;
  for_each_token(from, [&](Token t) {
    Set& alone = token_closures_[t];
    if (alone == never<Set>()) {
      alone = all_.close(set_of_token<Set>(t));
    }
    reached |= alone;
    // A component's z ∩ Ri often grew by one token since its last closure.
    if (const auto known = closures_.find(from & ~set_of_token<Set>(t)); known != closures_.end()) {
      reached |= known->second.reached;
    }
  });
  return reached;
}

template class TracedGrowthOf<Mask>;
template class TracedGrowthOf<Bits<2>>;
template class TracedGrowthOf<Bits<3>>;
template class TracedGrowthOf<Bits<4>>;
template class TracedGrowthOf<Bits<5>>;
template class TracedGrowthOf<Bits<6>>;
template class TracedGrowthOf<Bits<8>>;
template class TracedGrowthOf<Bits<16>>;

}  // namespace fdp
