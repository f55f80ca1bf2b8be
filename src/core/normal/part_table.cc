#include "core/normal/part_table.h"

#include <algorithm>
#include <bit>

namespace fdp {
namespace {

constexpr Mask kUnknown = ~Mask{0};

}  // namespace

PartTables::PartTables(SetClosure& closure) : closure_(closure), bit_of_(closure.name_count(), 0) {
  file_rules();
}

void PartTables::file_rules() {
  const ChaseRules& rules = closure_.rules();
  const std::size_t names = closure_.name_count();
  // Counted per first name, the empty left sides after every name.
  std::vector<std::uint32_t> count(names + 2, 0);
  for (std::size_t k = 0; k < rules.size(); ++k) {
    const auto left = rules.left(k);
    ++count[(left.empty() ? names : left.front()) + 1];
  }
  for (std::size_t n = 1; n < count.size(); ++n) {
    count[n] += count[n - 1];
  }
  filed_begin_ = count;
  std::vector<std::uint32_t> order(rules.size());
  for (std::size_t k = 0; k < rules.size(); ++k) {
    const auto left = rules.left(k);
    order[count[left.empty() ? names : left.front()]++] = static_cast<std::uint32_t>(k);
  }
  name_begin_.reserve(rules.size() + 1);
  name_split_.reserve(rules.size());
  for (const std::uint32_t k : order) {
    const auto left = rules.left(k);
    name_begin_.push_back(static_cast<std::uint32_t>(names_.size()));
    if (!left.empty()) {
      names_.insert(names_.end(), left.begin() + 1, left.end());
    }
    name_split_.push_back(static_cast<std::uint32_t>(names_.size()));
    names_.insert(names_.end(), rules.right(k).begin(), rules.right(k).end());
  }
  name_begin_.push_back(static_cast<std::uint32_t>(names_.size()));
}

void PartTables::add_local(std::size_t filed) {
  LocalRule rule;
  for (std::uint32_t at = name_begin_[filed]; at < name_split_[filed]; ++at) {
    const Mask bit = bit_of_[names_[at]];
    if (bit == 0) {
      return;
    }
    rule.left |= bit;
  }
  for (std::uint32_t at = name_split_[filed]; at < name_begin_[filed + 1]; ++at) {
    const Mask bit = bit_of_[names_[at]];
    rule.right |= bit;
    rule.outside = rule.outside || bit == 0;
  }
  local_.push_back(rule);
}

bool PartTables::begin(std::span<const NameId> names, WorkBudget& budget) {
  for (const NameId id : part_) {
    bit_of_[id] = 0;
  }
  part_.assign(names.begin(), names.end());
  all_ = (Mask{1} << names.size()) - 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    bit_of_[names[i]] = Mask{1} << i;
  }
  local_.clear();
  const std::size_t unconditional = closure_.name_count();
  std::size_t steps = filed_begin_[unconditional + 1] - filed_begin_[unconditional];
  for (std::uint32_t r = filed_begin_[unconditional]; r < filed_begin_[unconditional + 1]; ++r) {
    add_local(r);
  }
  for (const NameId id : names) {
    steps += filed_begin_[id + 1] - filed_begin_[id];
    for (std::uint32_t r = filed_begin_[id]; r < filed_begin_[id + 1]; ++r) {
      const std::size_t before = local_.size();
      add_local(r);
      if (local_.size() > before) {
        local_.back().left |= bit_of_[id];
      }
    }
  }
  known_.assign(std::size_t{1} << names.size(), kUnknown);
  return budget.spend(steps + known_.size() / 8);
}

// `from` grown by the local rules' names in the part; `closed` tells
// whether no rule that fires there reaches outside the part.
Mask PartTables::grown(Mask from, bool& closed) const {
  for (bool grew = true; grew && from != all_;) {
    grew = false;
    for (const LocalRule& rule : local_) {
      if ((rule.left & ~from) == 0 && (rule.right & ~from) != 0) {
        from |= rule.right;
        grew = true;
      }
    }
  }
  closed =
      from == all_ || std::none_of(local_.begin(), local_.end(), [from](const LocalRule& rule) {
        return rule.outside && (rule.left & ~from) == 0;
      });
  return from;
}

Mask PartTables::close(Mask from, WorkBudget& budget) {
  Mask& entry = known_[from];
  if (entry != kUnknown) {
    budget.spend(1);
    return entry;
  }
  bool closed = false;
  Mask reached = grown(from, closed);
  budget.spend((local_.size() + 1) * static_cast<std::size_t>(std::popcount(reached & ~from) + 1));
  if (!closed) {
    reached = closure_.close(part_, reached);
    budget.spend(closure_.last_work());
  }
  entry = reached;
  return reached;
}

}  // namespace fdp
