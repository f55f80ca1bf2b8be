#include "core/repair/repair.h"

#include <algorithm>
#include <map>

#include "core/repair/repair_growth.h"
#include "core/sets/token_sets.h"

namespace fdp {
namespace {

struct Candidate {
  std::vector<Token> tokens;        // X and the names of Y not reached, ascending
  std::vector<std::uint32_t> lost;  // the lost dependences it is made for
};

class Repairer {
 public:
  Repairer(const Dependence& store, std::span<const std::uint32_t> lost, bool bit_masks)
      : tokens_(store), growth_(tokens_, bit_masks), lost_(lost.begin(), lost.end()) {}

  Repair run() {
    make_candidates();
    add_candidates();
    record_tests();
    leave_out_components();
    leave_out_names();
    Repair repair;
    for (const std::uint32_t c : added_) {
      if (active_[c]) {
        std::vector<NameId> names;
        for (const Token t : growth_.tokens_of(c)) {
          names.push_back(tokens_.name_of(t));
        }
        repair.added.push_back(std::move(names));
        std::vector<std::uint32_t> restored = users_[c];
        std::sort(restored.begin(), restored.end());
        repair.restores.push_back(std::move(restored));
      }
    }
    return repair;
  }

 private:
  void make_candidates() {
    std::map<std::vector<Token>, std::size_t> by_left;
    for (const std::uint32_t i : lost_) {
      std::vector<Token> left(tokens_.left(i).begin(), tokens_.left(i).end());
      std::sort(left.begin(), left.end());
      const auto [at, fresh] = by_left.emplace(left, candidates_.size());
      if (fresh) {
        candidates_.push_back({left, {}});
      }
      Candidate& candidate = candidates_[at->second];
      candidate.lost.push_back(i);
      growth_.test(i, used_scratch_);
      for (const Token t : tokens_.right(i)) {
        if (!growth_.in_z(t)) {
          add_with_lower_copies(candidate.tokens, t);
        }
      }
    }
  }

  // A list that holds the k-th copy of a name holds the copies before it:
  // adds t and them, keeping `set` ascending.
  void add_with_lower_copies(std::vector<Token>& set, Token t) const {
    for (;;) {
      const auto at = std::lower_bound(set.begin(), set.end(), t);
      if (at != set.end() && *at == t) {
        return;
      }
      set.insert(at, t);
      if (t == 0 || tokens_.name_of(t - 1) != tokens_.name_of(t)) {
        return;
      }
      --t;
    }
  }

  // Whether t is the last copy, in `set`, of the name it is a copy of: the
  // one that leaving out one of that name's copies leaves out.
  [[nodiscard]] bool last_copy(const std::vector<Token>& set, Token t) const {
    const auto at = std::find(set.begin(), set.end(), t);
    return at != set.end() &&
           (at + 1 == set.end() || tokens_.name_of(*(at + 1)) != tokens_.name_of(t));
  }

  // Each candidate joins while a dependence it was made for is still lost.
  void add_candidates() {
    for (Candidate& candidate : candidates_) {
      const bool needed =
          std::any_of(candidate.lost.begin(), candidate.lost.end(),
                      [&](std::uint32_t i) { return !growth_.test(i, used_scratch_); });
      if (needed) {
        const std::uint32_t c = growth_.add(std::move(candidate.tokens));
        added_.push_back(c);
        active_.resize(c + 1, false);
        active_[c] = true;
      }
    }
    users_.resize(active_.size());
  }

  // The components each lost dependence's test uses now.
  void record_tests() {
    used_.resize(tokens_.dependence_count());
    for (const std::uint32_t i : lost_) {
      growth_.test(i, used_scratch_);
      record(i, used_scratch_);
    }
  }

  // Keeps the components that dependence i's test used, in the order they
  // added something, and which added ones it used.
  void record(std::uint32_t i, const std::vector<std::uint32_t>& used) {
    for (const std::uint32_t c : used_[i]) {
      if (is_added(c)) {
        std::erase(users_[c], i);
      }
    }
    used_[i].clear();
    for (const std::uint32_t c : used) {
      if (std::find(used_[i].begin(), used_[i].end(), c) == used_[i].end()) {
        used_[i].push_back(c);
        if (is_added(c)) {
          users_[c].push_back(i);
        }
      }
    }
  }

  [[nodiscard]] bool is_added(std::uint32_t c) const { return c >= tokens_.component_count(); }

  // Tests again the dependences that used component c, first over what
  // each used before; when all stay preserved, keeps what the tests used and
  // returns true.
  bool still_preserved_without(std::uint32_t c) {
    const std::vector<std::uint32_t> users = users_[c];
    std::vector<std::vector<std::uint32_t>> used(users.size());
    for (std::size_t k = 0; k < users.size(); ++k) {
      if (!growth_.replay(users[k], used_[users[k]], used[k]) && !growth_.test(users[k], used[k])) {
        return false;
      }
    }
    for (std::size_t k = 0; k < users.size(); ++k) {
      record(users[k], used[k]);
    }
    return true;
  }

  void leave_out_components() {
    for (const std::uint32_t c : added_) {
      growth_.set_active(c, false);
      active_[c] = false;
      if (!still_preserved_without(c)) {
        growth_.set_active(c, true);
        active_[c] = true;
      }
    }
  }

  // Leaving out one copy of a name leaves out its last one, so the names are
  // tried from the last token back: a copy is tried once every later copy
  // of its name is gone, and skipped while one is kept, being needed then
  // for as long as it is kept. A component of one token never adds anything
  // (z ∩ Ri is all of it or nothing), so a needed component keeps two.
  void leave_out_names() {
    for (const std::uint32_t c : added_) {
      if (!active_[c]) {
        continue;
      }
      // Last name first.
      const std::vector<Token> names(growth_.tokens_of(c).rbegin(), growth_.tokens_of(c).rend());
      for (const Token name : names) {
        const std::vector<Token> before(growth_.tokens_of(c).begin(), growth_.tokens_of(c).end());
        if (before.size() <= 2 || !last_copy(before, name)) {
          continue;
        }
        std::vector<Token> kept = before;
        std::erase(kept, name);
        growth_.shrink(c, std::move(kept));
        if (!still_preserved_without(c)) {
          growth_.shrink(c, before);
        }
      }
    }
  }

  TokenSets tokens_;
  RepairGrowth growth_;
  std::vector<std::uint32_t> lost_;
  std::vector<Candidate> candidates_;
  std::vector<std::uint32_t> added_;
  // Which components are in the decomposition now; false for the store's
  // own, which are never left out.
  std::vector<bool> active_;
  // For each lost dependence, the components its last test used; for each
  // added component, the lost dependences whose last test used it.
  std::vector<std::vector<std::uint32_t>> used_;
  std::vector<std::vector<std::uint32_t>> users_;
  std::vector<std::uint32_t> used_scratch_;
};

}  // namespace

Repair repair(const Dependence& store, std::span<const std::uint32_t> lost, bool bit_masks) {
  if (lost.empty()) {
    return {};
  }
  return Repairer(store, lost, bit_masks).run();
}

}  // namespace fdp
