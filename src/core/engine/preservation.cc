#include "core/engine/preservation.h"

#include <algorithm>
#include <numeric>

#include "core/engine/cover.h"

namespace fdp {

Preservation::Preservation(const Dependence& store)
    : store_(store),
      tokens_(store),
      closure_(tokens_),
      growth_(tokens_, closure_),
      cover_(build_cover(tokens_, closure_)),
      in_union_(tokens_.token_count()),
      holds_(tokens_.component_count()) {}

bool Preservation::all_preserved() {
  if (!verdict_) {
    verdict_ = std::all_of(cover_.begin(), cover_.end(), [this](std::uint32_t i) {
      return in_one_component(i) ||
             growth_.grow(tokens_.left(i), tokens_.right(i), /*stop_when_covered=*/true, nullptr);
    });
  }
  return *verdict_;
}

bool Preservation::in_one_component(std::size_t i) {
  in_union_.clear();
  union_.clear();
  for (const auto side : {tokens_.left(i), tokens_.right(i)}) {
    for (const Token t : side) {
      if (in_union_.insert(t)) {
        union_.push_back(t);
      }
    }
  }
  holds_.clear();
  const auto need = static_cast<std::uint32_t>(union_.size());
  for (const Token t : union_) {
    for (const std::uint32_t c : tokens_.components_with(t)) {
      if (++holds_.at(c, 0) == need) {
        return true;
      }
    }
  }
  return false;
}

Outcome Preservation::decide(std::size_t i, std::vector<Growth>* trace, Stop stop) {
  Outcome outcome;
  const bool full = trace != nullptr || stop == Stop::kAtFixpoint;
  if (!full && in_one_component(i)) {
    outcome.preserved = true;
    return outcome;
  }
  steps_.clear();
  outcome.preserved = growth_.grow(tokens_.left(i), tokens_.right(i), stop == Stop::kWhenCovered,
                                   trace != nullptr ? &steps_ : nullptr);
  if (full || !outcome.preserved) {
    outcome.reached = sorted_names(growth_.z());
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
  std::vector<Token> missing;
  for (const Token t : tokens_.right(i)) {
    if (!growth_.in_z(t)) {
      missing.push_back(t);
    }
  }
  return sorted_names(missing);
}

void Preservation::append_trace(std::size_t i, std::vector<Growth>& trace) {
  std::size_t begin = tokens_.left(i).size();
  for (const ZGrowth::Step& step : steps_) {
    trace.push_back(
        {step.pass, step.component, sorted_names(growth_.z().subspan(begin, step.end - begin))});
    begin = step.end;
  }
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
