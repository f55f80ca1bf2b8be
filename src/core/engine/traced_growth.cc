#include "core/engine/traced_growth.h"

#include <algorithm>
#include <bit>

namespace fdp {
namespace {

// At most this many entries in each bounded map.
constexpr std::size_t kMemoLimit = std::size_t{1} << 16;
// A component with more dependences inside than this takes closures at once.
constexpr std::size_t kMostInsideRules = 256;
// A run's start puts back the places it moved one by one while they are at
// most one in this many components, else it copies all of them.
constexpr std::size_t kMovesPerCopy = 16;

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

}  // namespace

template <typename Set>
TracedGrowthOf<Set>::TracedGrowthOf(const MaskSetsOf<Set>& masks, std::size_t most_eager_entries)
    : masks_(masks),
      all_(masks.tokens),
      holder_starts_(masks.tokens + 1, 0),
      token_starts_(masks.components.size() + 1, 0),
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
  at_ = bases_;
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
  const std::size_t components = masks_.components.size();
  for (std::size_t pass = 1;; ++pass) {
    bool grew = false;
    for (std::size_t first = 0; first < components; first += kBlock) {
      const Block block{static_cast<std::uint32_t>(first),
                        static_cast<std::uint32_t>(std::min(components, first + kBlock))};
      Queue queue{};
      apply(this_pass_, block, queue);
      if (pass == 1 && !empty_closes_empty_) {
        for (std::uint32_t c = block.first; c < block.end; ++c) {
          queue[(c - block.first) / 64] |= Mask{1} << (c % 64);
        }
      }
      // A step queues the components after it in this block at once: the
      // word is read again after each.
      for (std::size_t w = 0; w < kBlockWords; ++w) {
        while (queue[w] != 0) {
          const auto c = static_cast<std::uint32_t>(
              block.first + 64 * w + static_cast<std::size_t>(std::countr_zero(queue[w])));
          queue[w] &= queue[w] - 1;
          const Set added = visit(c, z);
          if (is_empty(added)) {
            continue;
          }
          grew = true;
          steps_.push_back({pass, c, added});
          // The step that covers y ends the run: nothing waits on it.
          if (stop_when_covered && within(y, z | added)) {
            return z | added;
          }
          add_to_z(z, added, c, block, queue);
        }
      }
    }
    if (!grew) {
      return z;
    }
    this_pass_.swap(next_pass_);
    next_pass_.clear();
  }
}

template <typename Set>
void TracedGrowthOf<Set>::start(const Set& x) {
  // The places the last run moved go back one by one, so that a short run
  // costs no more than what it reached; when they are many, a copy of all
  // (a word each, done in bulk) costs less.
  const std::array<const std::vector<Waiting>*, 3> lists = {&reached_, &this_pass_, &next_pass_};
  std::size_t moved = 0;
  for (const std::vector<Waiting>* list : lists) {
    for (const Waiting& one : *list) {
      moved += one.next - one.first;
    }
  }
  if (moved > at_.size() / kMovesPerCopy) {
    std::copy(bases_.begin(), bases_.end(), at_.begin());
  } else {
    const Holder* const holders = holders_.data();
    const std::uint32_t* const bases = bases_.data();
    std::uint32_t* const at = at_.data();
    for (const std::vector<Waiting>* list : lists) {
      for (const Waiting& one : *list) {
        for (const Holder* holder = holders + one.first; holder != holders + one.next; ++holder) {
          at[holder->component] = bases[holder->component];
        }
      }
    }
  }
  reached_.clear();
  this_pass_.clear();
  next_pass_.clear();
  std::fill(seen_.begin(), seen_.end(), never<Set>());
  for_each_token(x, [&](Token t) {
    this_pass_.push_back({holder_starts_[t], holder_starts_[t], holder_starts_[t + 1]});
  });
}

template <typename Set>
void TracedGrowthOf<Set>::apply(std::vector<Waiting>& waiting, const Block& block, Queue& queue,
                                std::size_t from) {
  const Holder* const holders = holders_.data();
  std::uint32_t* const at = at_.data();
  const Mask* const maybe = maybe_.data();
  const std::uint32_t first_word = block.first / 64;
  const std::uint32_t block_end = block.end;
  for (std::size_t k = from; k < waiting.size();) {
    Waiting& one = waiting[k];
    // Without a branch on whether a component may add, which would go
    // either way at random: its queue's word is ORed with a zero when it
    // may not. A token joins z once in a run, so adding its bit sets it. A
    // large component's bit is 0 and it looks at the block of unknowns: it
    // is queued whatever z ∩ Ri is.
    std::uint32_t next = one.next;
    for (const std::uint32_t end = one.end; next != end; ++next) {
      const Holder holder = holders[next];
      if (holder.component >= block_end) {
        break;
      }
      const std::uint32_t c = holder.component;
      const std::uint32_t place = at[c] + holder.bit;
      at[c] = place;
      queue[c / 64 - first_word] |= (maybe[place / 64] >> (place % 64) & 1U) << (c % 64);
    }
    one.next = next;
    if (next == one.end) {
      reached_.push_back(one);
      one = waiting.back();
      waiting.pop_back();
    } else {
      ++k;
    }
  }
}

template <typename Set>
void TracedGrowthOf<Set>::add_to_z(Set& z, const Set& added, std::uint32_t component,
                                   const Block& block, Queue& queue) {
  z |= added;
  const Holder* const holders = holders_.data();
  const auto index = [holders](const Holder* holder) {
    return static_cast<std::uint32_t>(holder - holders);
  };
  const std::size_t waiting = this_pass_.size();
  for_each_token(added, [&](Token t) {
    const Holder* const first = holders + holder_starts_[t];
    const Holder* const last = holders + holder_starts_[t + 1];
    const Holder* const after = std::upper_bound(
        first, last, component,
        [](std::uint32_t c, const Holder& holder) { return c < holder.component; });
    const Holder* before = after;
    if (before != first && (before - 1)->component == component) {
      --before;
      at_[component] += before->bit;
      reached_.push_back({index(before), index(after), index(after)});
    }
    if (before != first) {
      next_pass_.push_back({index(first), index(first), index(before)});
    }
    if (after != last) {
      this_pass_.push_back({index(after), index(after), index(last)});
    }
  });
  // The new ones reach the rest of this block now, the later blocks as the
  // pass comes to them.
  apply(this_pass_, block, queue, waiting);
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
