/*
 * Answers closure queries in stages: take_new_rules appends rules added since its last call to
 * flat token lists, which persist across queries. reached_goals then clears every token's word,
 * seeds one bit per lane and alternates sweep with lanes_with_goal, shrinking the open mask until
 * no lane is left or the sweeps run out. reached reads a single lane back as a set.
 */
#include "core/sets/lane_closure.h"

#include <algorithm>

namespace fdp {

template <typename Set>
LaneClosure<Set>::LaneClosure(const MaskRulesOf<Set>& rules, std::size_t tokens)
    : rules_(rules), lanes_(tokens, 0) {}

template <typename Set>
void LaneClosure<Set>::take_new_rules() {
  const auto push = [this](Token t) { tokens_of_.push_back(t); };
  // starts_ begins as {0} and gains two entries per rule, so this counts the rules already copied:
  // after 3 rules it holds 7 entries, and (7 - 1) / 2 = 3.
  const std::size_t first = (starts_.size() - 1) / 2;
  // Room for all of them at once: the lists of a large batch of rules would
  // otherwise move several times as they grow.
  std::size_t more = 0;
  for (std::size_t r = first; r < rules_.size(); ++r) {
    // Counts exactly the tokens the loop below pushes: the left side, plus the right side without
    // the left.
    more += token_count_of(rules_.left(r)) + token_count_of(rules_.right(r) & ~rules_.left(r));
  }
  const auto make_room = [](auto& list, std::size_t extra) {
    if (list.capacity() < list.size() + extra) {
      // Doubling keeps calls that bring only a few new rules each from reallocating every time.
      list.reserve(std::max(list.size() + extra, 2 * list.capacity()));
    }
  };
  make_room(tokens_of_, more);
  // Two boundaries per rule: the end of its left list and the end of its right list.
  make_room(starts_, 2 * (rules_.size() - first));
  for (std::size_t r = first; r < rules_.size(); ++r) {
    for_each_token(rules_.left(r), push);
    starts_.push_back(static_cast<std::uint32_t>(tokens_of_.size()));
    // Only what the left side lacks can add anything.
    for_each_token(rules_.right(r) & ~rules_.left(r), push);
    starts_.push_back(static_cast<std::uint32_t>(tokens_of_.size()));
  }
}

template <typename Set>
Mask LaneClosure<Set>::sweep(Mask open) {
  Mask grew = 0;
  const std::size_t rules = (starts_.size() - 1) / 2;
  // Plain pointers: the writes to the lanes' words below could otherwise
  // make the compiler read the vectors' own pointers again for each rule.
  const std::uint32_t* starts = starts_.data();
  const Token* tokens = tokens_of_.data();
  Mask* lanes = lanes_.data();
  for (std::size_t r = 0; r < rules; ++r) {
    Mask fire = open;
    const std::uint32_t middle = starts[2 * r + 1];
    // A rule whose left side is empty skips this loop and fires in every open lane.
    for (std::uint32_t k = starts[2 * r]; k < middle && fire != 0; ++k) {
      fire &= lanes[tokens[k]];
    }
    if (fire == 0) {
      continue;
    }
    const std::uint32_t end = starts[2 * r + 2];
    for (std::uint32_t k = middle; k < end; ++k) {
      Mask& word = lanes[tokens[k]];
      // The lanes that fire but lacked this token: fire 0b101 on word 0b001 adds 0b100 to grew.
      grew |= fire & ~word;
      word |= fire;
    }
  }
  return grew;
}

template <typename Set>
Mask LaneClosure<Set>::lanes_with_goal(std::span<const Set> goals, Mask open) const {
  Mask reached = 0;
  for (std::size_t k = 0; k < goals.size(); ++k) {
    if ((open >> k & 1U) == 0) {
      continue;
    }
    bool all = true;
    // An empty goal leaves all true, so that lane counts as reached.
    for_each_token(goals[k], [&](Token t) { all = all && (lanes_[t] >> k & 1U) != 0; });
    reached |= all ? Mask{1} << k : 0;
  }
  return reached;
}

template <typename Set>
Mask LaneClosure<Set>::reached_goals(std::span<const Set> from, std::span<const Set> goals,
                                     std::size_t most_sweeps) {
  take_new_rules();
  std::fill(lanes_.begin(), lanes_.end(), 0);
  for (std::size_t k = 0; k < from.size(); ++k) {
    for_each_token(from[k], [&](Token t) { lanes_[t] |= Mask{1} << k; });
  }
  // Shifting a 64-bit Mask by 64 is undefined, hence the special case; three goals give 0b111.
  const Mask all = goals.size() >= 64 ? ~Mask{0} : (Mask{1} << goals.size()) - 1;
  Mask reached = lanes_with_goal(goals, all);
  Mask open = all & ~reached;
  settled_ = 0;
  for (std::size_t s = 0; s < most_sweeps && open != 0; ++s) {
    // A lane that did not grow stays as it is: its goal was tested before.
    const Mask grew = sweep(open);
    // An open lane that gained nothing in a whole sweep is at its fixpoint.
    settled_ |= open & ~grew;
    open &= grew;
    const Mask now = lanes_with_goal(goals, open);
    reached |= now;
    open &= ~now;
  }
  return reached;
}

template <typename Set>
Set LaneClosure<Set>::reached(std::size_t lane) const {
  Set set{};
  for (std::size_t t = 0; t < lanes_.size(); ++t) {
    if ((lanes_[t] >> lane & 1U) != 0) {
      set |= set_of_token<Set>(static_cast<Token>(t));
    }
  }
  return set;
}

// The definitions live in this file, so only these Set widths can be used elsewhere.
template class LaneClosure<Mask>;
template class LaneClosure<Bits<2>>;
template class LaneClosure<Bits<3>>;
template class LaneClosure<Bits<4>>;
template class LaneClosure<Bits<5>>;
template class LaneClosure<Bits<6>>;
template class LaneClosure<Bits<8>>;
template class LaneClosure<Bits<16>>;

}  // namespace fdp
