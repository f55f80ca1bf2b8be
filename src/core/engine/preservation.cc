#include "core/engine/preservation.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <type_traits>

namespace fdp {

Preservation::TokenEngine::TokenEngine(const TokenSets& tokens)
    : closure(tokens), cover(tokens, closure), growth(tokens, closure) {}

Preservation::Preservation(const Dependence& store, bool bit_masks)
    : store_(store),
      tokens_(store),
      bits_(bit_engine_of(tokens_, bit_masks)),
      one_component_(tokens_, within_component()),
      in_one_(tokens_.dependence_count(), 0) {}

namespace {

// The widest bit sets the pipeline takes: 8 words, 512 tokens. With the
// known rules closed 64 dependences at once and the rules inside a component
// found through an index, the mined shapes over 300 attributes (5 words) run
// about three times faster on them than on the token lists; past 512 the
// sweeps of a closure, a word per token outside the set and per 64 rules,
// cost more than the token lists' closure, which pays only for the rules it
// touches.
// Past one word, the bit sets are taken only while a sweep over all the
// dependences, a word per token and per 64 rules, stays this small: a large
// design of 120 names and 200,000 dependences (375,000 words a sweep) is
// faster on the token lists and their cover, the mined sets of 100 names
// (8,000 to 31,000) on the bit sets.
constexpr std::size_t kMostSweepWords = std::size_t{1} << 16;
// Step 4 is tried only while a token lies on at most this many left sides
// on average. A closure looks at every rule of each token it takes, so past
// that each costs about as much as a group of the cover, and the cover has
// fewer groups than there are dependences: a large design of 120 names and
// 200,000 dependences (thousands a token) spent a fifth more on step 4 than
// on the whole cover; the chains step 4 is for have one or two.
constexpr std::size_t kMostRulesPerToken = 64;
// The sweeps of the known rules that a batch of 64 dependences takes at
// once before the z loop takes the ones left: chains that run against the
// order of the rules need more, and the z loop finds them too.
constexpr std::size_t kMostLaneSweeps = 16;
// The dependences a batch of lane closures takes.
constexpr std::size_t kLaneBatch = 64;
// The z loop's closures of X under the known rules are judged this many at
// a time: when more than kMostClosuresPerDecided were taken for each that
// decided its dependence, the passes alone (which find the same fixpoint, and for a
// lost dependence whose X the known rules leave as it is, at once) start
// from X for a while, twice as long after each such judgement.
constexpr std::size_t kClosuresJudged = 64;
constexpr std::size_t kMostClosuresPerDecided = 16;
// Lists of at most this many names are sorted by insertion.
constexpr std::size_t kFewForInsertion = 16;

}  // namespace

Preservation::BitEngines Preservation::bit_engine_of(const TokenSets& tokens, bool bit_masks) {
  const std::size_t words = (tokens.token_count() + 63) / 64;
  BitEngines engines;
  if (!bit_masks) {
    return engines;
  }
  const bool cheap_sweeps =
      tokens.token_count() * (tokens.dependence_count() / 64 + 1) <= kMostSweepWords;
  const auto take = [&]<typename Set>(Set /*width*/) {
    if (words <= 1 || (cheap_sweeps && wide_sets_fit(tokens, kWordsOf<Set>))) {
      engines.emplace<BitEngine<Set>>().sets = *mask_sets_of<Set>(tokens);
    }
  };
  if (words <= 1) {
    take(Mask{});
  } else if (words <= 2) {
    take(Bits<2>{});
  } else if (words <= 3) {
    take(Bits<3>{});
  } else if (words <= 4) {
    take(Bits<4>{});
  } else if (words <= 5) {
    take(Bits<5>{});
  } else if (words <= 6) {
    take(Bits<6>{});
  } else if (words <= 8) {
    take(Bits<8>{});
  }
  return engines;
}

WithinComponent Preservation::within_component() {
  return std::visit(
      [](auto& engine) -> WithinComponent {
        if constexpr (std::is_same_v<std::decay_t<decltype(engine)>, std::monostate>) {
          return {};
        } else {
          return within_by_sets(engine.sets);
        }
      },
      bits_);
}

bool Preservation::all_preserved() {
  if (!verdict_) {
    // Cheapest first: what lies in one component needs no closure at all.
    bool rest = false;
    for (std::size_t i = 0; i < tokens_.dependence_count() && !rest; ++i) {
      rest = !in_one_component(i);
    }
    verdict_ = !rest || (has_bit_sets() ? rest_preserved_by_masks()
                                        : rest_preserved_by_known() || rest_preserved_by_cover());
  }
  return *verdict_;
}

bool Preservation::rest_preserved_by_masks() {
  return std::visit(
      [this](auto& engine) {
        if constexpr (std::is_same_v<std::decay_t<decltype(engine)>, std::monostate>) {
          return false;
        } else {
          return rest_preserved_by_sets(engine);
        }
      },
      bits_);
}

template <typename Set>
bool Preservation::rest_preserved_by_sets(BitEngine<Set>& engine) {
  for (std::size_t i = 0; i < tokens_.dependence_count(); ++i) {
    if (in_one_component(i) || covered_by_known(engine, i)) {
      continue;
    }
    if (!within(engine.sets.right[i], grown(engine, i, /*stop_when_covered=*/true))) {
      return false;
    }
  }
  return true;
}

template <typename Set>
bool Preservation::covered_by_known(BitEngine<Set>& engine, std::size_t i) {
  if (known_cover_.empty()) {
    known_cover_.assign(tokens_.dependence_count(), 0);
  }
  if (known_cover_[i] == 0 && i < lanes_from_) {
    return false;
  }
  if (known_cover_[i] == 0) {
    // Dependence i and the next ones not yet tried, 64 closures at once.
    std::vector<std::uint32_t>& batch = engine.batch;
    batch.clear();
    engine.batch_x.clear();
    engine.batch_y.clear();
    for (std::size_t j = i; j < tokens_.dependence_count() && batch.size() < kLaneBatch; ++j) {
      if (known_cover_[j] == 0 && !in_one_component(j)) {
        batch.push_back(static_cast<std::uint32_t>(j));
        engine.batch_x.push_back(engine.sets.left[j]);
        engine.batch_y.push_back(engine.sets.right[j]);
      }
    }
    MaskGrowthOf<Set>& growth = mask_growth(engine);
    const Mask covered = growth.known_covers(engine.batch_x, engine.batch_y, kMostLaneSweeps);
    const Mask settled = growth.known_settled() & ~covered;
    engine.settled.clear();
    engine.settled_closures.clear();
    for (std::size_t k = 0; k < batch.size(); ++k) {
      known_cover_[batch[k]] = (covered >> k & 1U) != 0 ? 1 : 2;
      if ((settled >> k & 1U) != 0) {
        engine.settled.push_back(batch[k]);
        engine.settled_closures.push_back(growth.known_closure(k));
      }
    }
    // A batch that decides fewer than half of its dependences costs more
    // than the closures of the z loop, one at a time, that the rest need
    // anyway: the next batch waits, twice as long after each such batch.
    if (2 * bit_count(covered) < batch.size()) {
      lane_gap_ = std::max<std::size_t>(kLaneBatch, 2 * lane_gap_);
      lanes_from_ = batch.back() + 1 + lane_gap_;
    } else {
      lane_gap_ = 0;
    }
  }
  return known_cover_[i] == 1;
}

template <typename Set>
Set Preservation::grown(BitEngine<Set>& engine, std::size_t i, bool stop_when_covered) {
  MaskGrowthOf<Set>& growth = mask_growth(engine);
  const Set& y = engine.sets.right[i];
  const auto at = std::lower_bound(engine.settled.begin(), engine.settled.end(), i);
  if (at != engine.settled.end() && *at == i) {
    const Set& closure =
        engine.settled_closures[static_cast<std::size_t>(at - engine.settled.begin())];
    return growth.grow_from(closure, y, stop_when_covered, /*close_first=*/false);
  }
  // The closure under the known rules first, unless it has lately decided
  // too few: then the passes start from X for a while (closures_from_).
  const bool close_first = i >= closures_from_;
  const Set z = growth.grow_from(engine.sets.left[i], y, stop_when_covered, close_first);
  if (close_first && stop_when_covered) {
    ++closures_tried_;
    closures_decided_ += growth.decided_by_closure() ? 1 : 0;
    if (closures_tried_ == kClosuresJudged) {
      if (kClosuresJudged > kMostClosuresPerDecided * closures_decided_) {
        closure_gap_ = std::max<std::size_t>(kClosuresJudged, 2 * closure_gap_);
        closures_from_ = i + 1 + closure_gap_;
      } else {
        closure_gap_ = 0;
      }
      closures_tried_ = 0;
      closures_decided_ = 0;
    }
  }
  return z;
}

bool Preservation::rest_preserved_by_known() {
  if (!known_closures_short()) {
    return false;
  }
  // A budget of rules looked at, as many as the dependences' names: where
  // the closures reach far (a design whose rules span it), the cover's
  // groups are cheaper, and this gives way to them.
  std::size_t budget = 0;
  for (std::size_t i = 0; i < tokens_.dependence_count(); ++i) {
    budget += tokens_.left(i).size() + tokens_.right(i).size();
  }
  // From the last dependence back, so that a chain whose links each follow
  // through the ones after them takes a step or two per link.
  for (std::size_t i = tokens_.dependence_count(); i-- > 0;) {
    if (in_one_component(i)) {
      continue;
    }
    if (!preserved_by_known(i) || known_->scanned() > budget) {
      return false;
    }
    budget -= known_->scanned();
  }
  return true;
}

bool Preservation::known_closures_short() {
  if (!short_closures_) {
    std::size_t on_left = 0;
    for (std::size_t i = 0; i < tokens_.dependence_count(); ++i) {
      on_left += tokens_.left(i).size();
    }
    short_closures_ = on_left <= kMostRulesPerToken * (tokens_.token_count() + 1);
  }
  return *short_closures_;
}

TokenClosure& Preservation::known() {
  if (!known_) {
    known_ = std::make_unique<TokenClosure>(tokens_);
    learnt_.assign(tokens_.dependence_count(), 0);
    for (std::size_t i = 0; i < tokens_.dependence_count(); ++i) {
      if (in_one_component(i)) {
        learn(i);
      }
    }
  }
  return *known_;
}

void Preservation::learn(std::size_t i) {
  if (learnt_[i] == 0) {
    learnt_[i] = 1;
    known_->add_rule(i);
  }
}

bool Preservation::preserved_by_known(std::size_t i) {
  if (!known().reach(tokens_.left(i), tokens_.right(i)).complete) {
    return false;
  }
  learn(i);
  return true;
}

bool Preservation::rest_preserved_by_cover() {
  TokenEngine& engine = token_engine();
  const Cover& cover = engine.cover;
  return std::all_of(cover.kept().begin(), cover.kept().end(), [&](std::uint32_t g) {
    // The right sides of the members that steps 2 and 4 left, tested at once.
    listed_.clear();
    for (const std::uint32_t i : cover.members(g)) {
      if (!in_one_component(i) && (learnt_.empty() || learnt_[i] == 0)) {
        listed_.insert(listed_.end(), tokens_.right(i).begin(), tokens_.right(i).end());
      }
    }
    return listed_.empty() ||
           engine.growth.grow(cover.left(g), listed_, /*stop_when_covered=*/true, nullptr);
  });
}

bool Preservation::in_one_component(std::size_t i) {
  if (in_one_[i] == 0) {
    in_one_[i] = one_component_.holds(i) ? 1 : 2;
  }
  return in_one_[i] == 1;
}

template <typename Set>
MaskGrowthOf<Set>& Preservation::mask_growth(BitEngine<Set>& engine) {
  if (!engine.growth) {
    engine.growth = std::make_unique<MaskGrowthOf<Set>>(engine.sets, tokens_);
    for (std::size_t i = 0; i < tokens_.dependence_count(); ++i) {
      if (in_one_component(i)) {
        engine.growth->know(i);
      }
    }
  }
  return *engine.growth;
}

Preservation::TokenEngine& Preservation::token_engine() {
  if (!token_engine_) {
    token_engine_ = std::make_unique<TokenEngine>(tokens_);
  }
  return *token_engine_;
}

const Cover& Preservation::cover() { return token_engine().cover; }

Outcome Preservation::decide(std::size_t i, std::vector<Growth>* trace, Stop stop) {
  const bool full = trace != nullptr || stop == Stop::kAtFixpoint;
  if (!full && in_one_component(i)) {
    Outcome outcome;
    outcome.preserved = true;
    return outcome;
  }
  if (has_bit_sets()) {
    return decide_by_masks(i, full, stop, trace);
  }
  return decide_by_tokens(i, full, stop, trace);
}

Outcome Preservation::decide(std::size_t i, FlatTrace& trace, Stop stop) {
  if (has_bit_sets()) {
    return decide_by_masks(i, /*full=*/true, stop, &trace);
  }
  std::vector<Growth> steps;
  Outcome outcome = decide_by_tokens(i, /*full=*/true, stop, &steps);
  for (const Growth& step : steps) {
    trace.steps.push_back({static_cast<std::uint32_t>(step.pass),
                           static_cast<std::uint32_t>(step.component),
                           static_cast<std::uint32_t>(trace.names.size()),
                           static_cast<std::uint32_t>(step.added.size())});
    trace.names.insert(trace.names.end(), step.added.begin(), step.added.end());
  }
  return outcome;
}

template <typename Trace>
Outcome Preservation::decide_by_masks(std::size_t i, bool full, Stop stop, Trace* trace) {
  return std::visit(
      [&](auto& engine) {
        if constexpr (std::is_same_v<std::decay_t<decltype(engine)>, std::monostate>) {
          return Outcome{};
        } else {
          return decide_by_sets(engine, i, full, stop, trace);
        }
      },
      bits_);
}

template <typename Set, typename Trace>
Outcome Preservation::decide_by_sets(BitEngine<Set>& engine, std::size_t i, bool full, Stop stop,
                                     Trace* trace) {
  if (!full && !in_one_component(i) && covered_by_known(engine, i)) {
    Outcome outcome;
    outcome.preserved = true;
    return outcome;
  }
  const Set& y = engine.sets.right[i];
  const bool stop_when_covered = stop == Stop::kWhenCovered;
  Set z{};
  if (trace != nullptr) {
    if (!engine.traced) {
      engine.traced = std::make_unique<TracedGrowthOf<Set>>(engine.sets);
    }
    z = engine.traced->grow(engine.sets.left[i], y, stop_when_covered);
    append_steps(engine.traced->steps(), *trace);
  } else {
    z = grown(engine, i, stop_when_covered);
  }
  Outcome outcome;
  outcome.preserved = within(y, z);
  if (full || !outcome.preserved) {
    outcome.reached = sorted_names_of_set(z);
  }
  if (!outcome.preserved) {
    outcome.missing = sorted_names_of_set(y & ~z);
  }
  return outcome;
}

Outcome Preservation::decide_by_tokens(std::size_t i, bool full, Stop stop,
                                       std::vector<Growth>* trace) {
  Outcome outcome;
  const bool short_closures = known_closures_short();
  if (!full && short_closures && preserved_by_known(i)) {
    outcome.preserved = true;
    return outcome;
  }
  ZGrowth& growth = token_engine().growth;
  steps_.clear();
  outcome.preserved = growth.grow(tokens_.left(i), tokens_.right(i), stop == Stop::kWhenCovered,
                                  trace != nullptr ? &steps_ : nullptr);
  if (outcome.preserved && short_closures) {
    known();
    learn(i);
  }
  if (full || !outcome.preserved) {
    outcome.reached = sorted_names(growth.z());
  }
  if (!outcome.preserved) {
    outcome.missing = missing_names(i);
  }
  if (trace != nullptr) {
    append_trace(i, *trace);
  }
  return outcome;
}

std::vector<NameId> Preservation::missing_names(std::size_t i) {
  const ZGrowth& growth = token_engine().growth;
  listed_.clear();
  for (const Token t : tokens_.right(i)) {
    if (!growth.in_z(t)) {
      listed_.push_back(t);
    }
  }
  return sorted_names(listed_);
}

void Preservation::append_trace(std::size_t i, std::vector<Growth>& trace) {
  const ZGrowth& growth = token_engine().growth;
  std::size_t begin = tokens_.left(i).size();
  for (const ZGrowth::Step& step : steps_) {
    trace.push_back(
        {step.pass, step.component, sorted_names(growth.z().subspan(begin, step.end - begin))});
    begin = step.end;
  }
}

template <typename Step>
void Preservation::append_steps(const std::vector<Step>& steps, std::vector<Growth>& trace) {
  trace.reserve(trace.size() + steps.size());
  for (const Step& step : steps) {
    trace.push_back({step.pass, step.component, sorted_names_of_set(step.added)});
  }
}

template <typename Step>
void Preservation::append_steps(const std::vector<Step>& steps, FlatTrace& trace) {
  for (const Step& step : steps) {
    const std::size_t begin = trace.names.size();
    for_each_token(step.added, [&](Token t) { trace.names.push_back(tokens_.name_of(t)); });
    sort_by_bytes(std::span(trace.names).subspan(begin));
    trace.steps.push_back({static_cast<std::uint32_t>(step.pass),
                           static_cast<std::uint32_t>(step.component),
                           static_cast<std::uint32_t>(begin),
                           static_cast<std::uint32_t>(trace.names.size() - begin)});
  }
}

template <typename Set>
std::vector<NameId> Preservation::sorted_names_of_set(const Set& tokens) {
  listed_.clear();
  for_each_token(tokens, [this](Token t) { listed_.push_back(t); });
  return sorted_names(listed_);
}

std::vector<NameId> Preservation::sorted_names(std::span<const Token> tokens) {
  std::vector<NameId> ids;
  ids.reserve(tokens.size());
  for (const Token t : tokens) {
    ids.push_back(tokens_.name_of(t));
  }
  sort_by_bytes(ids);
  return ids;
}

void Preservation::sort_by_bytes(std::span<NameId> ids) {
  const NameTable& names = store_.names();
  if (byte_rank_.empty() && names.size() > 0) {
    std::vector<NameId> order(names.size());
    std::iota(order.begin(), order.end(), NameId{0});
    std::sort(order.begin(), order.end(),
              [&names](NameId a, NameId b) { return names.name(a) < names.name(b); });
    byte_rank_.resize(names.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
      byte_rank_[order[place]] = static_cast<std::uint32_t>(place);
    }
  }
  const auto before = [this](NameId a, NameId b) { return byte_rank_[a] < byte_rank_[b]; };
  if (ids.size() > kFewForInsertion) {
    std::sort(ids.begin(), ids.end(), before);
    return;
  }
  // A step's few names: by insertion, without the sort's setup.
  for (std::size_t k = 1; k < ids.size(); ++k) {
    const NameId id = ids[k];
    std::size_t at = k;
    for (; at > 0 && before(id, ids[at - 1]); --at) {
      ids[at] = ids[at - 1];
    }
    ids[at] = id;
  }
}

}  // namespace fdp
