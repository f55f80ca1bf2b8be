/*
 * Builds one Preservation test on the first call and reuses it to return the traced steps of any
 * dependence.
 */
#include "core/explain/tracer.h"

#include "core/engine/preservation.h"

namespace fdp {

Tracer::Tracer(const Dependence& store) : store_(store) {}

Tracer::~Tracer() = default;

std::vector<Growth> Tracer::steps(std::size_t i) {
  if (!test_) {
    test_ = std::make_unique<Preservation>(store_);
  }
  std::vector<Growth> steps;
  test_->decide(i, &steps);
  return steps;
}

}  // namespace fdp
