#include "core/join/chaser.h"

#include <algorithm>
#include <stdexcept>

namespace fdp {

Chaser::Chaser(const Dependence& store, const ChaseRules& rules, bool record_steps)
    : store_(store),
      rules_(rules),
      classes_(store.components().size(), store.names().size()),
      record_steps_(record_steps),
      queued_(rules_.size(), 0),
      wakeable_(words_for(rules_.waiting_places()), 0),
      paired_(words_for(rules_.waiting_places()), 0) {
  if (store.components().size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many components for the join tableau");
  }
  seed_rows();
}

void Chaser::run(std::size_t stop_row) {
  stop_row_ = stop_row;
  if (!started_) {
    started_ = true;
    for (std::uint32_t k = 0; k < rules_.size(); ++k) {
      wake(k);
    }
  }
  while (!stopped()) {
    if (!pairs_.empty()) {
      const Pair pair = pairs_.front();
      pairs_.pop_front();
      equate(std::min(pair.a, pair.b), std::max(pair.a, pair.b), pair.rule);
    } else if (!pending_.empty()) {
      const std::uint32_t k = pending_.front();
      pending_.pop_front();
      take_pending(k);
      apply(k);
    } else {
      return;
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

// Takes rule k off the queue to be applied: from then on a union in a
// column of its left side queues it again, or pairs it up when its left
// side is one name.
void Chaser::take_pending(std::uint32_t k) {
  queued_[k] = 0;
  std::vector<std::uint64_t>& waits = rules_.left(k).size() == 1 ? paired_ : wakeable_;
  for (const std::size_t place : rules_.left_places(k)) {
    set_bit(waits, place);
  }
}

void Chaser::apply(std::uint32_t k) {
  // Unions in Y leave the columns of X alone, so the groups stay put.
  groups_.find(classes_, rules_.left(k));
  for (std::size_t g = 0; g < groups_.size() && !stopped(); ++g) {
    const std::span<const std::uint32_t> rows = groups_.group(g);
    const bool front_done = distinguished_in_right(rows.front(), k);
    for (const std::uint32_t row : rows.subspan(1)) {
      if (front_done && distinguished_in_right(row, k)) {
        continue;  // both hold a in every column of Y: nothing to equate
      }
      equate(rows.front(), row, k);
      if (stopped()) {
        // The rest of the rule waits: it is applied whole if the chase goes
        // on.
        wake(k);
        return;
      }
    }
  }
}

// Whether `row` is known distinguished in every column of rule k's right
// side; false when the classes do not keep their distinguished rows.
bool Chaser::distinguished_in_right(std::uint32_t row, std::uint32_t k) const {
  if (!classes_.keeps_distinguished_rows()) {
    return false;
  }
  const std::span<const NameId> right = rules_.right(k);
  return std::all_of(right.begin(), right.end(),
                     [&](NameId id) { return classes_.row_distinguished(row, id); });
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
    steps_.push_back(rules_.dependence(k), first, second, agreed_);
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
  const std::span<const std::uint32_t> waiting = rules_.waiting_on(name);
  if (waiting.empty()) {
    return;
  }
  const std::size_t begin = rules_.waiting_begin(name);
  const std::size_t end = begin + waiting.size();
  for_each_bit(paired_, begin, end, [&](std::size_t place) {
    pairs_.push_back({waiting[place - begin], first, second});
  });
  for_each_bit(wakeable_, begin, end, [&](std::size_t place) { wake(waiting[place - begin]); });
}

std::optional<std::size_t> Chaser::first_complete() const {
  const auto complete = std::find_if(complete_after_.begin(), complete_after_.end(),
                                     [](std::size_t after) { return after != kNever; });
  if (complete == complete_after_.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(complete - complete_after_.begin());
}

ChaseSteps Chaser::take_steps(std::optional<std::size_t> row) {
  if (row) {
    steps_.truncate(complete_after_[*row]);
  }
  return std::move(steps_);
}

}  // namespace fdp
