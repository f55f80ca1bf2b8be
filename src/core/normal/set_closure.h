#pragma once

// SetClosure: the closure of a set of names under all of a store's
// dependences, taken as sets (a repeated name is one attribute), for the
// normal forms (normal_forms.h). Every name of the input counts, also names
// that lie in no component, so the closure restricted to a component is
// what holds in it.
//
// The rules are those of ChaseRules (core/join/chase_rules.h); chasing a
// cover of the dependences gives the same closures, since every closure
// under the cover's members equals the closure under all of them. With at
// most 64 names the closure runs on bit masks (MaskRules), a rule per left
// side, smaller ones first, leaving out those that the rules before imply
// (when there are at most kMostReduced); else on name ids (TokenClosure,
// with the names as tokens).
//
// Cost: building is O(N log N) for the N names of the rules, plus on bit
// masks one closure per left side when they are reduced. A closure
// costs what MaskRules::close or TokenClosure::reach costs; `cost` is the
// bound charged for one to a WorkBudget.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/join/chase_rules.h"
#include "core/sets/mask_rules.h"
#include "core/sets/token_closure.h"
#include "core/store/dependence.h"

namespace fdp {

class SetClosure {
 public:
  // The closure under the dependences numbered `chased`, which must imply
  // every dependence of `store`; `store` need not outlive this object.
  SetClosure(const Dependence& store, std::span<const std::uint32_t> chased);

  [[nodiscard]] const ChaseRules& rules() const { return rules_; }
  // The names of the store; ids are below it.
  [[nodiscard]] std::size_t name_count() const { return names_; }
  // How many distinct names the rules hold: no part of fewer holds them
  // all.
  [[nodiscard]] std::size_t rule_name_count() const { return rule_names_; }

  // The names of `part` (distinct, at most 64; bit i stands for part[i])
  // that lie in the closure of the names at the bits of `from`.
  Mask close(std::span<const NameId> part, Mask from);

  // Whether the closure of `from` holds all of `target`; it stops growing
  // once it does. `reached` then tells the names it took.
  bool reach(std::span<const NameId> from, std::span<const NameId> target);
  [[nodiscard]] bool reached(NameId id) const;

  // Whether closures run on bit masks (at most 64 names).
  [[nodiscard]] bool on_masks() const { return masks_.has_value(); }

  // The work one closure is charged: about what it can cost.
  [[nodiscard]] std::size_t cost() const { return cost_; }
  // What the last `close` cost: `cost` on bit masks; on name ids the names
  // it took and the rules it looked at, often far less than the bound.
  [[nodiscard]] std::size_t last_work() const { return last_work_; }

 private:
  // Past this many left sides, leaving out the implied ones costs more
  // than it saves.
  static constexpr std::size_t kMostReduced = 8192;

  [[nodiscard]] Mask global_mask(std::span<const NameId> ids) const;
  void add_mask_rules();

  ChaseRules rules_;
  std::optional<MaskRules> masks_;
  std::optional<TokenClosure> tokens_;
  std::vector<NameId> scratch_;
  Mask reached_ = 0;
  std::size_t cost_ = 0;
  std::size_t last_work_ = 0;
  std::size_t names_ = 0;
  std::size_t rule_names_ = 0;
};

}  // namespace fdp
