#pragma once

// TraceBook: the steps of every dependence's trace, as explain() keeps them
// with ExplainOptions::trace: in input order of the dependences, each step
// its pass, its component and the names it added as a range of its
// dependence's names, so that a trace of many steps costs two pools of flat
// records rather than a list of names per step. The steps and names are
// those Preservation::decide gives (FlatTrace, the same as Growth),
// unchanged.
//
// The pools grow by blocks that never move: a dependence's steps, and its
// names, stay whole in one block, so nothing is copied as the book grows
// and each page is written once (a vector that doubles writes about twice
// what it holds: on the traced mined shapes over 100 attributes the book
// took some 1,200 of the run's 3,000 page faults that way).
//
// Cost: `add` is linear in what the steps hold; reading a step or its
// names is O(1). Memory: 16 bytes a step, 4 a name added and 24 a
// dependence, plus the unused end of the last block of each pool.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/engine/outcome.h"
#include "core/store/name_table.h"
#include "core/store/zeroed_array.h"

namespace fdp {

class TraceBook {
 public:
  // In pass `pass` (from 1), component `component` (from 0) added `count`
  // names, from place `first` among its dependence's names; see Growth. A
  // dependence's steps add each token once, so the places fit 32 bits.
  using Step = FlatTrace::Step;

  // Appends the steps of the next dependence, all that `steps` holds.
  void add(const FlatTrace& steps);
  // The number of dependences added.
  [[nodiscard]] std::size_t size() const { return traces_.size(); }
  [[nodiscard]] bool empty() const { return traces_.empty(); }
  // The steps of dependence `i` (from 0), in the order taken.
  [[nodiscard]] std::span<const Step> steps(std::size_t i) const {
    return {traces_[i].steps, traces_[i].step_count};
  }
  // The names step `s` of dependence `i` added, as Growth::added orders them.
  [[nodiscard]] std::span<const NameId> added(std::size_t i, std::size_t s) const {
    const Step& step = traces_[i].steps[s];
    return {traces_[i].names + step.first, step.count};
  }

 private:
  // Runs of values in blocks that never move, each run whole in one block.
  template <typename T>
  class Blocks {
   public:
    // Room for `count` more values side by side.
    T* take(std::size_t count);

   private:
    std::vector<ZeroedArray<T>> blocks_;
    T* next_ = nullptr;
    std::size_t room_ = 0;
  };

  struct Trace {
    const Step* steps = nullptr;
    const NameId* names = nullptr;
    std::size_t step_count = 0;
  };

  std::vector<Trace> traces_;
  Blocks<Step> steps_;
  Blocks<NameId> names_;
};

}  // namespace fdp
