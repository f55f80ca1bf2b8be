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
  // The same, for `chased` that is not the cover the rules are to be read
  // from (cover_rules): `store` must then outlive this object.
  SetClosure(const Dependence& store, std::span<const std::uint32_t> chased, bool chased_is_cover);

  [[nodiscard]] const ChaseRules& rules() const { return rules_; }
  // The rules that are read as rules (a witness is the first that breaks a
  // form; a part holds them all or not): `rules` when the chased
  // dependences are their cover, else those of a cover of the store's
  // dependences (core/sets/cover.h), built when first asked for. Both have
  // the same closures and the same names on their right sides (a name on a
  // dependence's right side, outside its left, is on a cover rule's right).
  const ChaseRules& cover_rules();
  // The names of the store; ids are below it.
  [[nodiscard]] std::size_t name_count() const { return names_; }
  // How many distinct names the rules' right sides hold, the same for
  // cover_rules: no part of fewer holds all of either.
  [[nodiscard]] std::size_t right_name_count() const { return right_names_; }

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
  std::size_t right_names_ = 0;
  const Dependence* store_ = nullptr;  // when the cover is still to build
  std::optional<ChaseRules> cover_rules_;
};

}  // namespace fdp
