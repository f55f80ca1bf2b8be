#pragma once

// WorkBudget: the work the search for keys and forms may do, counted in
// word operations, so that it never costs more than a constant times
// reading the input, however many keys a schema has. `spend` says when it
// has run out; whoever spends stops and leaves what it did not settle
// unknown.

#include <cstddef>

namespace fdp {

class WorkBudget {
 public:
  explicit WorkBudget(std::size_t work) : left_(work) {}

  // Takes `work` from what is left; false once it has run out (and stays
  // so).
  bool spend(std::size_t work) {
    if (work > left_) {
      left_ = 0;
      out_ = true;
      return false;
    }
    left_ -= work;
    return true;
  }
  [[nodiscard]] bool out() const { return out_; }
  [[nodiscard]] std::size_t left() const { return left_; }

 private:
  std::size_t left_;
  bool out_ = false;
};

}  // namespace fdp
