#include "core/explain/trace_book.h"

#include <algorithm>
#include <utility>

namespace fdp {
namespace {

// A pool's blocks grow from a few kilobytes (a small input's trace) to
// about a megabyte, each twice the last.
constexpr std::size_t kFirstBlockBytes = std::size_t{1} << 12;
constexpr std::size_t kMostBlockBytes = std::size_t{1} << 20;

}  // namespace

template <typename T>
T* TraceBook::Blocks<T>::take(std::size_t count) {
  if (count > room_ || next_ == nullptr) {
    const std::size_t last = blocks_.empty() ? 0 : blocks_.back().size();
    const std::size_t grown =
        std::clamp(2 * last, kFirstBlockBytes / sizeof(T), kMostBlockBytes / sizeof(T));
    ZeroedArray<T> block(std::max(count, grown));
    next_ = &block[0];
    room_ = block.size();
    blocks_.push_back(std::move(block));
  }
  T* const run = next_;
  next_ += count;
  room_ -= count;
  return run;
}

void TraceBook::add(std::span<const Growth> steps) {
  Trace& trace = traces_.emplace_back();
  if (steps.empty()) {
    return;
  }
  std::size_t names = 0;
  for (const Growth& step : steps) {
    names += step.added.size();
  }
  const std::span<Step> to_steps(steps_.take(steps.size()), steps.size());
  const std::span<NameId> to_names(names_.take(names), names);
  std::size_t place = 0;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const Growth& step = steps[s];
    to_steps[s] = {static_cast<std::uint32_t>(step.pass),
                   static_cast<std::uint32_t>(step.component), static_cast<std::uint32_t>(place),
                   static_cast<std::uint32_t>(step.added.size())};
    std::copy(step.added.begin(), step.added.end(),
              to_names.begin() + static_cast<std::ptrdiff_t>(place));
    place += step.added.size();
  }
  trace.steps = to_steps.data();
  trace.names = to_names.data();
  trace.step_count = steps.size();
}

}  // namespace fdp
