#pragma once

// Preservation: the fast exact preservation test, for the whole store
// (`all_preserved`, what Dependence::check returns) and for one dependence at
// a time (`decide`, with what z reached and, on request, how it grew).
//
// Exact: the same verdict as the list algebra's test (check_literal,
// src/reference/) on every input, and for each dependence the same z, since
// it runs that test on token sets (TokenSets: the k-th copy of a name is a
// token of its own, so repeated names count, the empty name is a name like
// any other and names are exact bytes). It is a short pipeline of exact
// deciders, cheapest first, each in a file of its own that states its
// guarantee and its cost:
// 1. Y within X: preserved, since z starts as X (inside each decider).
// 2. OneComponent: X ∪ Y within one component: preserved, since that
//    component's step adds all of Y. Every dependence gets this test before
//    anything that costs a closure.
// 3. With at most 64 tokens, as real schemas have: MaskGrowth, the z loop on
//    bit masks, which first closes X under the rules known to hold in the
//    union of the projections (the dependences of step 2 and every step it
//    took before) and decides most dependences with that one closure.
//    `all_preserved`, and `decide` when no z is asked for, take those
//    closures 64 dependences at once (MaskGrowthOf::known_covers) and run
//    the z loop only for the ones they leave, from the closure a batch
//    found whole. Where a batch decides fewer than half, as where most
//    dependences are lost, the next waits, and where the z loop's own
//    closures under the known rules decide few, its passes start from X
//    for a while: each gap twice the last (the fixpoint is the same).
//    With up to 512 tokens, the same on bit sets of 2 to 6 or 8 words
//    (MaskGrowthOf<Bits<W>>), while their memory stays proportional to the
//    lists' (wide_sets_fit) and a sweep over all dependences stays small
//    (tokens x dependences / 64 at most 65,536 words); past that the sweeps
//    of its closures cost more than steps 4 and 5.
// 4. Otherwise, on token lists: first the closure of X under rules known to
//    hold in the union G of the projections, or to follow from it (the
//    dependences of step 2 and every dependence found preserved; it lies
//    within the fixpoint, so Y within it means preserved). `all_preserved`
//    takes the dependences from the last back, so that in a chain where each
//    follows through the ones after it, each takes a step or two; it stops
//    at the first this does not decide, or once its closures have looked at
//    as many rules as the dependences have names. It is skipped (also by
//    `decide`) when a token
//    lies on more than 64 left sides on average: each closure then looks at
//    about as many rules as a group of the cover costs.
//    When the steps are asked for, the literal loop's steps on the same bit
//    sets (TracedGrowthOf), with no known rules first.
// 5. Otherwise, and for the steps on a store without bit sets: ZGrowth, the z loop on
//    token lists under a cover K of the dependences (core/sets/cover.h),
//    whose steps are the literal loop's, step for step. `all_preserved` tests
//    only the members of K's groups that steps 2 and 4 leave, one z loop per
//    group: if each member's z holds its Y, every set the z loop leaves
//    unchanged is closed under K, hence under all dependences, so every z
//    holds its Y.
// The closure and the z loop are monotone fixpoints, so their results do not
// depend on the order of firing or of visiting; each decider may stop as soon
// as Y lies within z. Held to the list algebra, each decider on its own, by
// tests/deciders_test.cc and tests/differential_test.cc.
//
// Cost: building is O(total names) for the token sets, plus the bit sets of
// step 3 (W words a list); everything else is built on first use.
// `all_preserved` costs one OneComponent test per dependence, then one lane
// closure per 64 dependences left and a MaskGrowth run for each it leaves
// undecided, or else one
// closure of step 4 per dependence left, each stopping once it holds Y, up to
// the first it does not decide, then the cover (one closure per distinct left
// side) and one ZGrowth run per group of K with a member left. `decide` costs
// one OneComponent test, or one run of step 3, or of step 4 and maybe 5,
// plus O(k log k) for each list of k names it returns. Memory is linear in
// the input: the token sets, the bit sets, the rules of steps 3 to 5 and
// scratch sets over tokens, components and dependences.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "core/engine/mask_growth.h"
#include "core/engine/one_component.h"
#include "core/engine/outcome.h"
#include "core/engine/traced_growth.h"
#include "core/engine/z_growth.h"
#include "core/sets/cover.h"
#include "core/sets/mask_sets.h"
#include "core/sets/stamp_set.h"
#include "core/sets/token_closure.h"
#include "core/sets/token_sets.h"
#include "core/sets/wide_bits.h"
#include "core/store/dependence.h"
#include "core/store/name_table.h"

namespace fdp {

// Where `decide` stops growing z.
enum class Stop {
  kWhenCovered,  // right after the step with which Y first lies within z
  kAtFixpoint,   // when no component adds anything: the z of the list algebra
};

class Preservation {
 public:
  // Builds the token sets. `store` must outlive this object unchanged.
  // `bit_masks` false keeps to the token-list engine (steps 2, 4 and 5) on
  // every store; the verdicts are the same, which the tests check.
  explicit Preservation(const Dependence& store, bool bit_masks = true);
  // The deciders point into the token sets and masks: not copied, not moved.
  Preservation(const Preservation&) = delete;
  Preservation& operator=(const Preservation&) = delete;
  Preservation(Preservation&&) = delete;
  Preservation& operator=(Preservation&&) = delete;
  ~Preservation() = default;

  // Whether the decomposition preserves every dependence (true when there
  // are none): Dependence::check. Computed once, then remembered.
  bool all_preserved();

  // Tests dependence `i` alone, exactly as the list algebra does.
  // `reached` is filled for a lost dependence (then always the fixpoint), and
  // for every dependence when `trace` is given or `stop` is kAtFixpoint;
  // otherwise a preserved dependence may be decided by a shortcut and
  // `reached` stays empty. With `trace`, the steps that grew z up to where the
  // test stopped are appended to it (none when Y lies within X and `stop` is
  // kWhenCovered); the extra cost is linear in what they hold.
  Outcome decide(std::size_t i, std::vector<Growth>* trace = nullptr,
                 Stop stop = Stop::kWhenCovered);
  // The same with the steps appended to `trace` flat (the same steps).
  Outcome decide(std::size_t i, FlatTrace& trace, Stop stop = Stop::kWhenCovered);

  // The cover K of the dependences (core/sets/cover.h), built on first use.
  const Cover& cover();
  // The cover when something has built it already, else null.
  [[nodiscard]] const Cover* built_cover() const {
    return token_engine_ ? &token_engine_->cover : nullptr;
  }

 private:
  // Step 3's sets of one width and its z loop, built on first use.
  template <typename Set>
  struct BitEngine {
    MaskSetsOf<Set> sets;
    std::unique_ptr<MaskGrowthOf<Set>> growth;
    std::unique_ptr<TracedGrowthOf<Set>> traced;
    // The last batch of covered_by_known, and of the dependences it left
    // undecided those whose closure under the known rules it found whole
    // (ascending), with that closure: where their z loop starts.
    std::vector<std::uint32_t> batch;
    std::vector<Set> batch_x;
    std::vector<Set> batch_y;
    std::vector<std::uint32_t> settled;
    std::vector<Set> settled_closures;
  };
  using BitEngines =
      std::variant<std::monostate, BitEngine<Mask>, BitEngine<Bits<2>>, BitEngine<Bits<3>>,
                   BitEngine<Bits<4>>, BitEngine<Bits<5>>, BitEngine<Bits<6>>, BitEngine<Bits<8>>>;
  static BitEngines bit_engine_of(const TokenSets& tokens, bool bit_masks);
  [[nodiscard]] bool has_bit_sets() const { return !std::holds_alternative<std::monostate>(bits_); }
  WithinComponent within_component();

  // Step 4's closure, cover and z loop.
  struct TokenEngine {
    explicit TokenEngine(const TokenSets& tokens);
    TokenClosure closure;
    Cover cover;
    ZGrowth growth;
  };

  bool in_one_component(std::size_t i);
  bool rest_preserved_by_masks();
  template <typename Set>
  bool rest_preserved_by_sets(BitEngine<Set>& engine);
  // Whether Y of dependence i (in no one component) lies within the closure
  // of X under step 3's known rules, found for it and the next 63 not yet
  // tried at once, then remembered.
  template <typename Set>
  bool covered_by_known(BitEngine<Set>& engine, std::size_t i);
  // The z loop of dependence i from X, or from its closure under the known
  // rules when covered_by_known found it.
  template <typename Set>
  Set grown(BitEngine<Set>& engine, std::size_t i, bool stop_when_covered);
  bool rest_preserved_by_known();
  bool known_closures_short();
  bool rest_preserved_by_cover();
  TokenClosure& known();
  void learn(std::size_t i);
  bool preserved_by_known(std::size_t i);
  template <typename Set>
  MaskGrowthOf<Set>& mask_growth(BitEngine<Set>& engine);
  TokenEngine& token_engine();
  template <typename Trace>
  Outcome decide_by_masks(std::size_t i, bool full, Stop stop, Trace* trace);
  template <typename Set, typename Trace>
  Outcome decide_by_sets(BitEngine<Set>& engine, std::size_t i, bool full, Stop stop, Trace* trace);
  // Appends the traced run's steps to `trace`, each step's names in Growth's
  // order.
  template <typename Step>
  void append_steps(const std::vector<Step>& steps, std::vector<Growth>& trace);
  template <typename Step>
  void append_steps(const std::vector<Step>& steps, FlatTrace& trace);
  Outcome decide_by_tokens(std::size_t i, bool full, Stop stop, std::vector<Growth>* trace);
  std::vector<NameId> sorted_names(std::span<const Token> tokens);
  // Sorts `ids` as the names' bytes ascending.
  void sort_by_bytes(std::span<NameId> ids);
  template <typename Set>
  std::vector<NameId> sorted_names_of_set(const Set& tokens);
  std::vector<NameId> missing_names(std::size_t i);
  void append_trace(std::size_t i, std::vector<Growth>& trace);

  const Dependence& store_;
  TokenSets tokens_;
  BitEngines bits_;
  OneComponent one_component_;
  // Step 2's answer for each dependence, once asked: 0 unknown, 1 yes, 2 no.
  std::vector<std::uint8_t> in_one_;
  // covered_by_known's answer for each dependence: 0 untried, 1 yes, 2 no.
  std::vector<std::uint8_t> known_cover_;
  // covered_by_known takes no batch before dependence lanes_from_: batches
  // that decided little wait lane_gap_ dependences (see there).
  std::size_t lanes_from_ = 0;
  std::size_t lane_gap_ = 0;
  // The same for the known closures that start the z loop (see grown):
  // from which dependence on they are taken, and how the last ones did.
  std::size_t closures_from_ = 0;
  std::size_t closure_gap_ = 0;
  std::size_t closures_tried_ = 0;
  std::size_t closures_decided_ = 0;
  std::unique_ptr<TokenEngine> token_engine_;
  // Step 4's rules, and whether each dependence has joined them.
  std::unique_ptr<TokenClosure> known_;
  std::vector<std::uint8_t> learnt_;
  std::optional<bool> short_closures_;
  std::optional<bool> verdict_;

  // Scratch for decide.
  std::vector<ZGrowth::Step> steps_;
  std::vector<Token> listed_;
  // The place of each name in byte order, built on first use.
  std::vector<std::uint32_t> byte_rank_;
};

}  // namespace fdp
