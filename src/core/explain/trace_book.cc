/*
 * Copies each dependence's flat steps and names into two block pools and records where they
 * landed. Readers then get spans into those pools with no further copy.
 */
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
  // A run never spans two blocks, so the old block's leftover room is dropped.
  if (count > room_ || next_ == nullptr) {
    const std::size_t last = blocks_.empty() ? 0 : blocks_.back().size();
    const std::size_t grown =
        std::clamp(2 * last, kFirstBlockBytes / sizeof(T), kMostBlockBytes / sizeof(T));
    // Taking at least count lets a run larger than the 1 MiB cap still fit whole in one block.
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

void TraceBook::add(const FlatTrace& steps) {
  Trace& trace = traces_.emplace_back();
  if (steps.steps.empty()) {
    // A trace with no steps keeps null pointers and zero steps and takes no room from either pool.
    return;
  }
  Step* const to_steps = steps_.take(steps.steps.size());
  NameId* const to_names = names_.take(steps.names.size());
  std::copy(steps.steps.begin(), steps.steps.end(), to_steps);
  std::copy(steps.names.begin(), steps.names.end(), to_names);
  trace.steps = to_steps;
  trace.names = to_names;
  trace.step_count = steps.steps.size();
}

}  // namespace fdp
