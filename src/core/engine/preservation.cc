#include "core/engine/preservation.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace fdp {

Preservation::TokenEngine::TokenEngine(const TokenSets& tokens)
    : closure(tokens), cover(tokens, closure), growth(tokens, closure) {}

Preservation::Preservation(const Dependence& store, bool bit_masks)
    : store_(store),
      tokens_(store),
      masks_(bit_masks ? mask_sets_of(tokens_) : std::nullopt),
      one_component_(tokens_, masks_ ? &*masks_ : nullptr),
      in_one_(tokens_.dependence_count(), 0) {}

bool Preservation::all_preserved() {
  if (!verdict_) {
    // Cheapest first: what lies in one component needs no closure at all.
    bool rest = false;
    for (std::size_t i = 0; i < tokens_.dependence_count() && !rest; ++i) {
      rest = !in_one_component(i);
    }
    verdict_ = !rest || (masks_ ? rest_preserved_by_masks() : rest_preserved_by_cover());
  }
  return *verdict_;
}

bool Preservation::rest_preserved_by_masks() {
  MaskGrowth& growth = mask_growth();
  for (std::size_t i = 0; i < tokens_.dependence_count(); ++i) {
    if (!in_one_component(i)) {
      const Mask y = masks_->right[i];
      if ((y & ~growth.grow(masks_->left[i], y, /*stop_when_covered=*/true)) != 0) {
        return false;
      }
    }
  }
  return true;
}

bool Preservation::rest_preserved_by_cover() {
  TokenEngine& engine = token_engine();
  const Cover& cover = engine.cover;
  return std::all_of(cover.kept().begin(), cover.kept().end(), [&](std::uint32_t g) {
    // The right sides of the members that step 2 left, tested at once.
    listed_.clear();
    for (const std::uint32_t i : cover.members(g)) {
      if (!in_one_component(i)) {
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

MaskGrowth& Preservation::mask_growth() {
  if (!mask_growth_) {
    mask_growth_ = std::make_unique<MaskGrowth>(*masks_);
    for (std::size_t i = 0; i < tokens_.dependence_count(); ++i) {
      if (in_one_component(i)) {
        mask_growth_->know(masks_->left[i], masks_->right[i]);
      }
    }
  }
  return *mask_growth_;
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
  if (masks_ && trace == nullptr) {
    return decide_by_masks(i, full, stop);
  }
  return decide_by_tokens(i, full, stop, trace);
}

Outcome Preservation::decide_by_masks(std::size_t i, bool full, Stop stop) {
  const Mask y = masks_->right[i];
  const Mask z = mask_growth().grow(masks_->left[i], y, stop == Stop::kWhenCovered);
  Outcome outcome;
  outcome.preserved = (y & ~z) == 0;
  if (full || !outcome.preserved) {
    outcome.reached = sorted_names(z);
  }
  if (!outcome.preserved) {
    outcome.missing = sorted_names(y & ~z);
  }
  return outcome;
}

Outcome Preservation::decide_by_tokens(std::size_t i, bool full, Stop stop,
                                       std::vector<Growth>* trace) {
  ZGrowth& growth = token_engine().growth;
  steps_.clear();
  Outcome outcome;
  outcome.preserved = growth.grow(tokens_.left(i), tokens_.right(i), stop == Stop::kWhenCovered,
                                  trace != nullptr ? &steps_ : nullptr);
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

std::vector<NameId> Preservation::sorted_names(Mask tokens) {
  listed_.clear();
  for (; tokens != 0; tokens &= tokens - 1) {
    listed_.push_back(static_cast<Token>(std::countr_zero(tokens)));
  }
  return sorted_names(listed_);
}

std::vector<NameId> Preservation::sorted_names(std::span<const Token> tokens) {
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
  std::vector<NameId> ids;
  ids.reserve(tokens.size());
  for (const Token t : tokens) {
    ids.push_back(tokens_.name_of(t));
  }
  std::sort(ids.begin(), ids.end(),
            [this](NameId a, NameId b) { return byte_rank_[a] < byte_rank_[b]; });
  return ids;
}

}  // namespace fdp
