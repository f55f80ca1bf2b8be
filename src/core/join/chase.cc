#include "core/join/chase.h"

#include <algorithm>
#include <compare>
#include <deque>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "core/engine/stamp_set.h"
#include "core/join/symbol_classes.h"
#include "core/store/list_store.h"

namespace fdp {
namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

class Chaser {
 public:
  Chaser(const Dependence& store, std::span<const std::uint32_t> chased, bool record_steps)
      : store_(store), classes_(store.names().size()), record_steps_(record_steps) {
    if (store.components().size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("too many components for the join tableau");
    }
    index_rules(chased);
    seed_rows();
  }

  JoinResult run() {
    for (std::uint32_t k = 0; k < rule_dependence_.size(); ++k) {
      wake(k);
    }
    while (!pending_.empty()) {
      const std::uint32_t k = pending_.front();
      pending_.pop_front();
      queued_[k] = 0;
      apply(k);
    }
    return result();
  }

 private:
  // Rule k is chased dependence rule_dependence_[k] with its sides as sets,
  // ascending, Y without the names of X; rules with such a Y empty are left
  // out. rules_with_ lists, per name, the rules whose X holds it.
  void index_rules(std::span<const std::uint32_t> chased);
  void index_by_left_names();
  void seed_rows();
  void wake(std::uint32_t k) {
    if (queued_[k] == 0) {
      queued_[k] = 1;
      pending_.push_back(k);
    }
  }
  void apply(std::uint32_t k);
  void gather_candidates(std::span<const NameId> left);
  void equate(std::uint32_t first, std::uint32_t second, std::uint32_t k);
  void count_newly_distinguished();
  [[nodiscard]] JoinResult result();
  [[nodiscard]] Tableau final_tableau();

  const Dependence& store_;
  SymbolClasses classes_;
  bool record_steps_;

  std::vector<std::uint32_t> rule_dependence_;
  ListStore left_;
  ListStore right_;
  std::vector<std::size_t> rules_with_begin_;
  std::vector<std::uint32_t> rules_with_;
  std::deque<std::uint32_t> pending_;
  std::vector<std::uint8_t> queued_;

  // Per row: its distinguished cells (all in columns of R), and the number
  // of steps taken when it first was distinguished in all of R.
  std::vector<std::size_t> distinguished_;
  std::vector<std::size_t> complete_after_;
  std::size_t r_size_ = 0;
  std::size_t step_count_ = 0;
  std::vector<ChaseStep> steps_;

  // Scratch for apply: candidate rows, their symbols on X (|X| each, in
  // candidate order), the candidates' order by those, and the agreed names.
  std::vector<std::uint32_t> candidates_;
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint32_t> order_;
  std::vector<NameId> agreed_;
};

void Chaser::index_rules(std::span<const std::uint32_t> chased) {
  StampSet in_left(store_.names().size());
  std::vector<NameId> side;
  for (const std::uint32_t i : chased) {
    in_left.clear();
    side.clear();
    for (const NameId id : store_.left_sides()[i]) {
      if (in_left.insert(id)) {
        side.push_back(id);
      }
    }
    const std::size_t left_size = side.size();
    for (const NameId id : store_.right_sides()[i]) {
      if (in_left.insert(id)) {
        side.push_back(id);
      }
    }
    if (side.size() == left_size) {
      continue;
    }
    std::sort(side.begin(), side.begin() + static_cast<std::ptrdiff_t>(left_size));
    std::sort(side.begin() + static_cast<std::ptrdiff_t>(left_size), side.end());
    for (std::size_t n = 0; n < side.size(); ++n) {
      (n < left_size ? left_ : right_).push(side[n]);
    }
    left_.close_list();
    right_.close_list();
    rule_dependence_.push_back(i);
  }
  queued_.assign(rule_dependence_.size(), 0);
  index_by_left_names();
}

void Chaser::index_by_left_names() {
  rules_with_begin_.assign(store_.names().size() + 1, 0);
  for (std::size_t k = 0; k < left_.size(); ++k) {
    for (const NameId id : left_[k]) {
      ++rules_with_begin_[id + 1];
    }
  }
  std::partial_sum(rules_with_begin_.begin(), rules_with_begin_.end(), rules_with_begin_.begin());
  rules_with_.resize(left_.total_names());
  std::vector<std::size_t> fill(rules_with_begin_.begin(), rules_with_begin_.end() - 1);
  for (std::size_t k = 0; k < left_.size(); ++k) {
    for (const NameId id : left_[k]) {
      rules_with_[fill[id]++] = static_cast<std::uint32_t>(k);
    }
  }
}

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
  const std::span<const NameId> left = left_[k];
  gather_candidates(left);
  const std::size_t width = left.size();
  order_.resize(candidates_.size());
  std::iota(order_.begin(), order_.end(), 0U);
  const auto key = [&](std::uint32_t c) {
    return std::span<const std::uint32_t>(keys_).subspan(c * width, width);
  };
  std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
    const auto ka = key(a);
    const auto kb = key(b);
    const auto order =
        std::lexicographical_compare_three_way(ka.begin(), ka.end(), kb.begin(), kb.end());
    return order != 0 ? order < 0 : candidates_[a] < candidates_[b];
  });
  for (std::size_t begin = 0; begin < order_.size();) {
    std::size_t end = begin + 1;
    const auto first = key(order_[begin]);
    while (end < order_.size() && std::ranges::equal(key(order_[end]), first)) {
      equate(candidates_[order_[begin]], candidates_[order_[end]], k);
      ++end;
    }
    begin = end;
  }
}

// The rows with made cells in all of `left`, and their symbols there.
void Chaser::gather_candidates(std::span<const NameId> left) {
  candidates_.clear();
  keys_.clear();
  const NameId pivot = *std::min_element(left.begin(), left.end(), [&](NameId a, NameId b) {
    return classes_.column_cells(a).size() < classes_.column_cells(b).size();
  });
  if (classes_.column_cells(pivot).size() < 2) {
    return;
  }
  for (const std::uint32_t cell : classes_.column_cells(pivot)) {
    const std::uint32_t row = classes_.row_of(cell);
    const std::size_t start = keys_.size();
    for (const NameId id : left) {
      const std::uint32_t c = id == pivot ? cell : classes_.find_cell(row, id);
      if (c == SymbolClasses::kNoCell) {
        break;
      }
      keys_.push_back(classes_.root(c));
    }
    if (keys_.size() - start == left.size()) {
      candidates_.push_back(row);
    } else {
      keys_.resize(start);
    }
  }
}

void Chaser::equate(std::uint32_t first, std::uint32_t second, std::uint32_t k) {
  agreed_.clear();
  for (const NameId id : right_[k]) {
    if (classes_.unite(classes_.cell(first, id), classes_.cell(second, id))) {
      agreed_.push_back(id);
      count_newly_distinguished();
      const auto waiting = std::span<const std::uint32_t>(rules_with_).subspan(
          rules_with_begin_[id], rules_with_begin_[id + 1] - rules_with_begin_[id]);
      for (const std::uint32_t w : waiting) {
        wake(w);
      }
    }
  }
  if (agreed_.empty()) {
    return;
  }
  ++step_count_;
  if (record_steps_) {
    steps_.push_back({rule_dependence_[k], first, second, agreed_});
  }
}

// Counts the cells the last union made distinguished; a row that thereby
// became complete did so with the step being taken.
void Chaser::count_newly_distinguished() {
  for (const std::uint32_t cell : classes_.newly_distinguished()) {
    const std::uint32_t row = classes_.row_of(cell);
    if (++distinguished_[row] == r_size_ && complete_after_[row] == kNever) {
      complete_after_[row] = step_count_ + 1;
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
    result.tableau = final_tableau();
    result.joined.assign(result.tableau.r_columns, kDistinguished);
  }
  result.steps = std::move(steps_);
  return result;
}

Tableau Chaser::final_tableau() {
  Tableau tableau = blank_tableau(store_);
  // The number of each class met so far, by its root; 0 before.
  std::vector<std::uint32_t> number(classes_.cell_count(), 0);
  std::uint32_t last = 0;
  std::size_t at = 0;
  for (std::uint32_t row = 0; row < tableau.rows; ++row) {
    for (const NameId id : tableau.columns) {
      const std::uint32_t cell = classes_.find_cell(row, id);
      if (cell == SymbolClasses::kNoCell) {
        tableau.symbols[at++] = ++last;
      } else if (!classes_.distinguished(cell)) {
        std::uint32_t& n = number[classes_.root(cell)];
        n = n != 0 ? n : ++last;
        tableau.symbols[at++] = n;
      } else {
        ++at;
      }
    }
  }
  return tableau;
}

}  // namespace

JoinResult chase(const Dependence& store, bool record_steps) {
  std::vector<std::uint32_t> all(store.dependence_count());
  std::iota(all.begin(), all.end(), 0U);
  return chase(store, all, record_steps);
}

JoinResult chase(const Dependence& store, std::span<const std::uint32_t> chased,
                 bool record_steps) {
  return Chaser(store, chased, record_steps).run();
}

}  // namespace fdp
