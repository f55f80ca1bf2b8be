#pragma once

// Where the lists of a store stood in its input, recorded while reading for
// fdexplain's warnings. Lines count from 1, every line of the input (blank
// ones too).
//
// Cost: the lists of a block stand on consecutive lines except where blank
// lines come between them, so a block is kept as runs of consecutive lines,
// 16 bytes a run: one run for the components, one for the dependences of a
// clean input. Looking a line up costs a binary search over the runs.

#include <cstddef>
#include <vector>

namespace fdp {

// The lines of the lists of one block, in store order.
class LineRuns {
 public:
  // Notes that the next list stands on `line`, after every line noted so far.
  void add(std::size_t line) {
    if (runs_.empty() || line != last_line_ + 1) {
      runs_.push_back({count_, line});
    }
    last_line_ = line;
    ++count_;
  }

  // How many lists were noted.
  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  // The line of list `i`; requires i < size().
  [[nodiscard]] std::size_t line_of(std::size_t i) const;

 private:
  struct Run {
    std::size_t first_list;
    std::size_t first_line;
  };
  std::vector<Run> runs_;
  std::size_t count_ = 0;
  std::size_t last_line_ = 0;
};

struct InputLines {
  LineRuns components;
  LineRuns dependences;
  // The dependences whose line holds no "->" (read as if it ended in "->"),
  // by index, ascending.
  std::vector<std::size_t> arrowless;
  // Whether a blank line followed the components; false when they run to
  // the end of the input (and so there are no dependences).
  bool blank_after_components = false;
};

}  // namespace fdp
