#pragma once

// TracedGrowthOf<Set>: the literal z loop of the preservation test, step for
// step, on bit sets (MaskSetsOf<Set>), for fdexplain's trace. z starts as X;
// each pass goes over the components in input order and component Ri adds
// closure(z ∩ Ri) ∩ Ri − z; a pass that adds nothing ends it. Every step
// that adds something is recorded, with its pass and component, exactly as
// the literal loop (src/reference/literal_trace.h) takes it; a visit that
// provably adds nothing is skipped, which changes no step:
// - A component adds nothing while z ∩ Ri is empty, unless the closure of
//   the empty set is not empty (then every component is visited in pass 1).
// - A component whose z ∩ Ri is what it was at its last visit adds nothing:
//   that visit added all of closure(z ∩ Ri) ∩ Ri. So a component is queued
//   only when z ∩ Ri gains a name (for the components after the one that
//   added it in this pass, those before it in the next).
// - What a component adds depends on z ∩ Ri alone. A small component keeps
//   z ∩ Ri as a local mask, updated as names join z, and is queued only
//   when what that mask adds is not known to be nothing.
// - A name that joins z reaches its holders' masks only as the pass comes
//   to their block of kBlock components (the rest of its own block at
//   once, those before it in the next pass): each mask is whole when its
//   component is visited, and a run that stops within a pass (y covered)
//   never pays for the holders past that point.
// How what a visit adds is found, each exact:
// - closure(m) = m unless a dependence with its left side within m adds
//   something; for m = z ∩ Ri such a dependence lies within Ri, so a
//   component first runs the few dependences inside it, on Ri's names. What
//   they reach lies within closure(m) ∩ Ri: when it is all of Ri, or when a
//   whole closure known for m plus one token of Ri holds no more of Ri, it
//   is all of closure(m) ∩ Ri.
// - Else a closure (MaskRulesOf::close, stopping once it holds Ri), started
//   from what those dependences reached, the closures of m's tokens and
//   what is known of the closures of m less one token, all within
//   closure(m).
// Memos, exact whatever dependence asked first: closure(m) ∩ Ri − m per
// component and m (a table indexed by m's bits at Ri's tokens for
// components of up to 10 tokens, else a bounded map), and what is known of
// closure(m) per set m (a bounded map), which the same small sets across
// components and dependences share.
//
// Cost of `grow`: per pass, per block, a look at each name waiting; per
// name that joins z, two binary searches in its holders and, for each
// holder the passes reach before the run ends, a move of its place in the
// tables and a look at one bit there (no branch on the answer), and again
// a move back at the next run's start (a copy of all places instead when
// they are many); per component queued, a table lookup (small
// components) or a set operation and a map lookup. A (component, m) first
// seen costs a run of the dependences inside the component and, only when
// that does not settle it, a closure. Memory: the
// rules of all dependences (MaskRulesOf), 8 bytes per name listed in a
// component, a few 32-bit numbers per component and per name in z, and
// the memos: at most 1024 16-bit entries per component of up to 10 tokens,
// all laid out at once (with a bit each) while they take at most
// kMostEagerEntries in all, else each table on first use; the maps
// bounded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/sets/mask_bits.h"
#include "core/sets/mask_rules.h"
#include "core/sets/mask_sets.h"
#include "core/sets/part_memo.h"
#include "core/sets/wide_bits.h"

namespace fdp {

template <typename Set>
class TracedGrowthOf {
 public:
  // The small components' tables are laid out all at once while they take
  // at most this many entries in all; past it each is laid out on first use.
  static constexpr std::size_t kMostEagerEntries = std::size_t{1} << 20;

  // `masks` must outlive this object. `most_eager_entries` only moves the
  // bound above (the steps are the same either way, which the tests check).
  explicit TracedGrowthOf(const MaskSetsOf<Set>& masks,
                          std::size_t most_eager_entries = kMostEagerEntries);

  // A step of the literal loop that added something: in pass `pass` (from
  // 1), component `component` added `added`.
  struct Step {
    std::size_t pass = 0;
    std::size_t component = 0;
    Set added{};
  };

  // The literal z loop from x, recording every step that adds something
  // (`steps`). With `stop_when_covered` it stops right after the step with
  // which y first lies within z (at once, with no step, when it lies within
  // x); else at the fixpoint. Returns z at that point.
  Set grow(const Set& x, const Set& y, bool stop_when_covered);
  // The steps of the last `grow`, in order; valid until the next.
  [[nodiscard]] const std::vector<Step>& steps() const { return steps_; }

 private:
  // A component of at most kTableTokens tokens ("small") takes z ∩ Ri as a
  // local mask: bit k for its k-th token in ascending order.
  using Local = std::uint16_t;
  static constexpr std::uint32_t kTableTokens = 10;
  static constexpr Local kNoLocal = 0xFFFF;

  // A pass goes over the components a block of kBlock at a time: the
  // holders of the tokens that joined z reach the local masks of a block
  // only as the pass comes to it, so that a run that ends within a pass
  // leaves the rest unreached. `queue`: a bit per component of the block
  // that may add something now.
  static constexpr std::size_t kBlockWords = 8;
  static constexpr std::size_t kBlock = 64 * kBlockWords;
  struct Block {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
  };
  using Queue = std::array<Mask, kBlockWords>;
  // A joined token's holders from holders_[first] up to holders_[end]: those
  // from `next` on wait to reach their local masks in this pass, or in the
  // next; those before `next` are reached.
  struct Waiting {
    std::uint32_t first = 0;
    std::uint32_t next = 0;
    std::uint32_t end = 0;
  };
  struct Holder;
  // Adds the bits of the tokens waiting from waiting[from] on to the local
  // masks of their holders within `block` (all those before it are
  // reached), queues those that may add something now, and drops the
  // tokens that wait no more.
  void apply(std::vector<Waiting>& waiting, const Block& block, Queue& queue, std::size_t from = 0);
  // Adds `added`, what `component` added in this pass, to z: to its own
  // local mask at once, to the components after it in this pass (those in
  // `block` at once, in `queue`), to those before it in the next.
  // `component`'s own additions lie within closure(z ∩ Ri), so it need not
  // come again.
  void add_to_z(Set& z, const Set& added, std::uint32_t component, const Block& block,
                Queue& queue);
  // Lays out the block of unknowns and, while there are few enough entries,
  // every small component's table.
  void lay_out_tables(std::size_t most_eager_entries);
  // Starts a run from x: the queue of the components that may add
  // something first: those that hold a token of x, or all of them when the
  // closure of the empty set is not empty.
  void start(const Set& x);
  // What component c adds to z in a visit now; empty when it adds nothing.
  Set visit(std::uint32_t c, const Set& z);
  Set visit_small(std::uint32_t c);
  Set visit_large(std::uint32_t c, const Set& z);
  // closure(inside) ∩ Ri − inside, for inside = z ∩ Ri.
  Set computed_contribution(std::uint32_t component, const Set& inside);
  // What the dependences with their left side within component c reach
  // from `inside` (= z ∩ Ri) within Ri, by their names in Ri: a subset of
  // closure(inside) ∩ Ri that holds `inside`. Sets `fires` when one of them
  // adds something; when none does, closure(inside) = inside.
  Set reach_inside(std::uint32_t component, const Set& inside, bool& fires);
  // Whether the whole closure of a superset of `inside` by one token of
  // `part` is known and holds no more of `part` than `near`: then, as
  // closure(inside) lies within it and holds `near`, closure(inside) ∩ part
  // = near.
  bool bounded_by_supersets(const Set& inside, const Set& part, const Set& near);
  // The closure of `from` under all dependences, or a subset of it that
  // holds `from` and `goal`; `near` must lie within the closure.
  Set closure_towards(const Set& from, const Set& goal, const Set& near);
  // The union of `from`, the closures of its tokens (each taken once) and
  // what is known of the closures of `from` less one token: within the
  // closure of `from`, and often most of it.
  Set closed_tokens(const Set& from);
  // The set of the tokens of small component c at the bits of `local`.
  Set set_of_local(std::uint32_t c, Local local) const;

  const MaskSetsOf<Set>& masks_;
  std::vector<Step> steps_;
  MaskRulesOf<Set> all_;
  bool empty_closes_empty_ = true;
  // The components that hold each token t, in ascending order, from
  // holder_starts_[t]; with t's bit in the component's local mask (0 for a
  // large one).
  struct Holder {
    std::uint32_t component = 0;
    std::uint32_t bit = 0;
  };
  std::vector<Holder> holders_;
  std::vector<std::uint32_t> holder_starts_;
  // The tokens of the small components, c's from token_starts_[c].
  std::vector<Token> tokens_of_;
  std::vector<std::uint32_t> token_starts_;
  // The tokens that joined z whose holders wait, in this pass and in the
  // next.
  std::vector<Waiting> this_pass_;
  std::vector<Waiting> next_pass_;
  // Those that wait no more in this run, and a component's own local mask
  // moved by what it added: all the places this run moved lie in the three
  // lists, for the next run to put back.
  std::vector<Waiting> reached_;
  // Where each component looks in tables_ in this run: bases_[c] plus z ∩ Ri
  // as a local mask, bases_[c] being where its table starts, or 0 (the
  // block of unknowns) when it is large or its table is laid out on first
  // use. So a name joining z moves the place by its bit.
  std::vector<std::uint32_t> bases_;
  std::vector<std::uint32_t> at_;
  // A bit per entry of the tables laid out at once and of the block of
  // unknowns: clear once the entry is known to be empty. What a name joining
  // z looks at, a sixteenth of the tables' size, so that it stays in cache.
  std::vector<Mask> maybe_;
  // z ∩ Ri at Ri's last visit in this run, for the large components (all
  // ones before), in the large one's slot.
  std::vector<std::uint32_t> large_slots_;
  std::vector<Set> seen_;

  // The dependences with their left side within each component, listed on
  // first use, unless there are so many that a closure is cheaper.
  enum class InsideRules : std::uint8_t { kUnsearched, kListed, kTooMany };
  std::vector<std::vector<std::uint32_t>> inside_rules_;
  std::vector<InsideRules> inside_state_;

  // The contributions of the small components as local masks, c's table
  // indexed by z ∩ Ri from table_starts_[c] (kNoTable until laid out: all
  // at once while they are few enough, else each on first use); kNoLocal
  // where not yet computed. They follow a block of 2^kTableTokens kNoLocal
  // entries, which queues whoever looks there. The others' in a bounded
  // map.
  static constexpr std::uint32_t kNoTable = 0xFFFFFFFF;
  std::vector<Local> tables_;
  std::vector<std::uint32_t> table_starts_;
  PartMemo<Set> contributions_;
  // What is known of closure(m): `reached` lies within it and holds m; it is
  // all of it when `whole`.
  struct PartClosure {
    Set reached{};
    bool whole = false;
  };
  struct SetHash {
    std::size_t operator()(const Set& set) const { return hash_of_set(set); }
  };
  std::unordered_map<Set, PartClosure, SetHash> closures_;
  // The closure of each token alone; all ones until taken.
  std::vector<Set> token_closures_;
};

}  // namespace fdp
