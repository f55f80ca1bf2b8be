#pragma once

// WorkBudget: the word operations a shortcut of the join test may spend
// before it gives up and leaves the answer to the chase: a fixed allowance
// that covers the shapes where shortcuts pay, plus a constant per name of
// the input, so that a shortcut never costs more than a constant times
// reading the input.

#include <cstddef>

#include "core/store/dependence.h"

namespace fdp {

class WorkBudget {
 public:
  explicit WorkBudget(const Dependence& store)
      : left_((std::size_t{1} << 24) +
              64 * (store.components().total_names() + store.left_sides().total_names() +
                    store.right_sides().total_names())) {}

  // Takes `work` from what is left; false once it runs out.
  bool spend(std::size_t work) {
    if (work > left_) {
      left_ = 0;
      return false;
    }
    left_ -= work;
    return true;
  }

 private:
  std::size_t left_;
};

}  // namespace fdp
