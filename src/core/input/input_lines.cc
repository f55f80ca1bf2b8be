#include "core/input/input_lines.h"

#include <algorithm>

namespace fdp {

std::size_t LineRuns::line_of(std::size_t i) const {
  // The last run that starts at or before list i.
  const auto after =
      std::upper_bound(runs_.begin(), runs_.end(), i,
                       [](std::size_t list, const Run& run) { return list < run.first_list; });
  const Run& run = *(after - 1);
  return run.first_line + (i - run.first_list);
}

}  // namespace fdp
