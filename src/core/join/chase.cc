#include "core/join/chase.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/join/agreeing_rows.h"
#include "core/join/chase_rules.h"
#include "core/join/lossless_probe.h"
#include "core/join/symbol_classes.h"

namespace fdp {
namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

class Chaser {
 public:
  Chaser(const Dependence& store, ChaseRules rules, bool record_steps)
      : store_(store),
        rules_(std::move(rules)),
        classes_(store.components().size(), store.names().size()),
        record_steps_(record_steps),
        queued_(rules_.size(), 0),
        applied_(rules_.size(), 0) {
    if (store.components().size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("too many components for the join tableau");
    }
    seed_rows();
  }

  // Runs the chase to its fixpoint: first every rule in order, then what
  // the unions woke, pairs before whole rules.
  JoinResult run() {
    for (std::uint32_t k = 0; k < rules_.size(); ++k) {
      wake(k);
    }
    for (;;) {
      if (!pairs_.empty()) {
        const Pair pair = pairs_.front();
        pairs_.pop_front();
        equate(std::min(pair.a, pair.b), std::max(pair.a, pair.b), pair.rule);
      } else if (!pending_.empty()) {
        const std::uint32_t k = pending_.front();
        pending_.pop_front();
        queued_[k] = 0;
        apply(k);
      } else {
        return result();
      }
    }
  }

 private:
  // Rows a and b of one class of the column of rule's one-name left side.
  struct Pair {
    std::uint32_t rule;
    std::uint32_t a;
    std::uint32_t b;
  };

  void seed_rows();
  void wake(std::uint32_t k) {
    if (queued_[k] == 0) {
      queued_[k] = 1;
      pending_.push_back(k);
    }
  }
  void apply(std::uint32_t k);
  void equate(std::uint32_t first, std::uint32_t second, std::uint32_t k);
  void after_union(std::uint32_t first, std::uint32_t second, NameId name);
  [[nodiscard]] JoinResult result();

  const Dependence& store_;
  ChaseRules rules_;
  SymbolClasses classes_;
  bool record_steps_;

  // Rules to apply whole, each queued at most once. A rule with a one-name
  // left side is applied whole once; after that every class of that column
  // agrees on its Y, so a union of two classes there only needs one row of
  // each made to agree (a Pair), not the column scanned again.
  std::deque<std::uint32_t> pending_;
  std::vector<std::uint8_t> queued_;
  std::vector<std::uint8_t> applied_;
  std::deque<Pair> pairs_;

  // Per row: its distinguished cells (all in columns of R), and the number
  // of steps taken when it first was distinguished in all of R.
  std::vector<std::size_t> distinguished_;
  std::vector<std::size_t> complete_after_;
  std::size_t r_size_ = 0;
  std::size_t step_count_ = 0;
  std::vector<ChaseStep> steps_;

  // Scratch for apply and equate.
  AgreeingRows groups_;
  std::vector<NameId> agreed_;
};

void Chaser::seed_rows() {
  const ListStore& components = store_.components();
  distinguished_.assign(components.size(), 0);
  complete_after_.assign(components.size(), kNever);
  std::vector<std::uint8_t> in_r(store_.names().size(), 0);
  for (std::uint32_t row = 0; row < components.size(); ++row) {
    for (const NameId id : components[row]) {
      distinguished_[row] += classes_.add_distinguished(row, id) ? 1 : 0;
      r_size_ += in_r[id] == 0 ? 1 : 0;
      in_r[id] = 1;
    }
  }
  for (std::size_t row = 0; row < components.size(); ++row) {
    if (distinguished_[row] == r_size_) {
      complete_after_[row] = 0;
    }
  }
}

void Chaser::apply(std::uint32_t k) {
  applied_[k] = 1;
  // Unions in Y leave the columns of X alone, so the groups stay put.
  groups_.find(classes_, rules_.left(k));
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const std::span<const std::uint32_t> rows = groups_.group(g);
    for (const std::uint32_t row : rows.subspan(1)) {
      equate(rows.front(), row, k);
    }
  }
}

void Chaser::equate(std::uint32_t first, std::uint32_t second, std::uint32_t k) {
  agreed_.clear();
  for (const NameId id : rules_.right(k)) {
    if (classes_.unite(classes_.cell(first, id), classes_.cell(second, id))) {
      agreed_.push_back(id);
      after_union(first, second, id);
    }
  }
  if (agreed_.empty()) {
    return;
  }
  ++step_count_;
  if (record_steps_) {
    steps_.push_back({rules_.dependence(k), first, second, agreed_});
  }
}

// Counts the cells the union made distinguished (a row that thereby became
// complete did so with the step being taken), and wakes what waits on the
// column.
void Chaser::after_union(std::uint32_t first, std::uint32_t second, NameId name) {
  for (const std::uint32_t cell : classes_.newly_distinguished()) {
    const std::uint32_t row = classes_.row_of(cell);
    if (++distinguished_[row] == r_size_ && complete_after_[row] == kNever) {
      complete_after_[row] = step_count_ + 1;
    }
  }
  for (const std::uint32_t w : rules_.waiting_on(name)) {
    if (applied_[w] != 0 && rules_.left(w).size() == 1) {
      pairs_.push_back({w, first, second});
    } else {
      wake(w);
    }
  }
}

JoinResult Chaser::result() {
  JoinResult result;
  const auto complete = std::find_if(complete_after_.begin(), complete_after_.end(),
                                     [](std::size_t after) { return after != kNever; });
  result.lossless = complete != complete_after_.end();
  if (result.lossless) {
    result.component = static_cast<std::size_t>(complete - complete_after_.begin());
    steps_.resize(std::min(steps_.size(), *complete));
  } else {
    result.tableau = blank_tableau(store_);
    classes_.number_symbols(result.tableau);
    result.joined.assign(result.tableau.r_columns, kDistinguished);
  }
  result.steps = std::move(steps_);
  return result;
}

// Whether the first component holds every name of every component.
bool first_component_is_all(const Dependence& store) {
  const ListStore& components = store.components();
  if (components.size() == 0) {
    return false;
  }
  std::vector<std::uint8_t> in_first(store.names().size(), 0);
  for (const NameId id : components[0]) {
    in_first[id] = 1;
  }
  for (std::size_t c = 1; c < components.size(); ++c) {
    for (const NameId id : components[c]) {
      if (in_first[id] == 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

JoinResult chase(const Dependence& store, bool record_steps) {
  std::vector<std::uint32_t> all(store.dependence_count());
  std::iota(all.begin(), all.end(), 0U);
  return chase(store, all, record_steps);
}

JoinResult chase(const Dependence& store, std::span<const std::uint32_t> chased,
                 bool record_steps) {
  const auto lossless = [](std::size_t component) {
    JoinResult result;
    result.lossless = true;
    result.component = component;
    return result;
  };
  // The first row is complete before any step when its component holds all
  // of R: no rule needs reading, and there are no steps to show.
  if (first_component_is_all(store)) {
    return lossless(0);
  }
  ChaseRules rules(store, chased);
  // Without steps to show, a verdict of lossless needs no tableau: the probe
  // finds it, and names the same row, at a fraction of the cost.
  if (!record_steps) {
    if (const std::optional<std::size_t> component = probe_lossless(store, rules)) {
      return lossless(*component);
    }
  }
  return Chaser(store, std::move(rules), record_steps).run();
}

}  // namespace fdp
