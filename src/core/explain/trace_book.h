#pragma once

// TraceBook: the steps of every dependence's trace, as explain() keeps them
// with ExplainOptions::trace: in input order of the dependences, each step
// its pass, its component and the names it added as a range of one pool, so
// that a trace of many steps costs three flat arrays rather than a list of
// names per step. The steps and names are those Preservation::decide gives
// (Growth), unchanged.
//
// Cost: `add` is linear in what the steps hold (amortised); reading a step
// or its names is O(1). Memory: 16 bytes a step, 4 a name added and 8 a
// dependence.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/engine/outcome.h"
#include "core/store/name_table.h"

namespace fdp {

class TraceBook {
 public:
  // In pass `pass` (from 1), component `component` (from 0) added `count`
  // names, from place `first` among its dependence's names; see Growth. A
  // dependence's steps add each token once, so the places fit 32 bits.
  struct Step {
    std::uint32_t pass = 0;
    std::uint32_t component = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  // Appends the steps of the next dependence.
  void add(std::span<const Growth> steps);
  // The number of dependences added.
  [[nodiscard]] std::size_t size() const { return starts_.size() - 1; }
  [[nodiscard]] bool empty() const { return size() == 0; }
  // The steps of dependence `i` (from 0), in the order taken.
  [[nodiscard]] std::span<const Step> steps(std::size_t i) const;
  // The names step `s` of dependence `i` added, as Growth::added orders them.
  [[nodiscard]] std::span<const NameId> added(std::size_t i, std::size_t s) const;

 private:
  // Dependence i's steps are steps_[starts_[i] .. starts_[i + 1]), and its
  // names names_[name_starts_[i] .. name_starts_[i + 1]).
  std::vector<std::size_t> starts_{0};
  std::vector<std::size_t> name_starts_{0};
  std::vector<Step> steps_;
  std::vector<NameId> names_;
};

}  // namespace fdp
