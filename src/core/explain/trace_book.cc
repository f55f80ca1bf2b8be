#include "core/explain/trace_book.h"

namespace fdp {

void TraceBook::add(std::span<const Growth> steps) {
  const std::size_t names_start = names_.size();
  for (const Growth& step : steps) {
    steps_.push_back({static_cast<std::uint32_t>(step.pass),
                      static_cast<std::uint32_t>(step.component),
                      static_cast<std::uint32_t>(names_.size() - names_start),
                      static_cast<std::uint32_t>(step.added.size())});
    names_.insert(names_.end(), step.added.begin(), step.added.end());
  }
  starts_.push_back(steps_.size());
  name_starts_.push_back(names_.size());
}

std::span<const TraceBook::Step> TraceBook::steps(std::size_t i) const {
  return std::span<const Step>(steps_).subspan(starts_[i], starts_[i + 1] - starts_[i]);
}

std::span<const NameId> TraceBook::added(std::size_t i, std::size_t s) const {
  const Step& step = steps_[starts_[i] + s];
  return std::span<const NameId>(names_).subspan(name_starts_[i] + step.first, step.count);
}

}  // namespace fdp
