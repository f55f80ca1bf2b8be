#pragma once

// Tracer: the steps that grew z for one dependence at a time, asked for after
// the explanation, as the page asks for a dependence's trace when it is
// opened. The same steps as explain() records with ExplainOptions::trace.
//
// Cost: the first call builds the preservation test's token sets (a pass over
// the store); each call then costs one run of the traced z loop. The engine
// stays behind a pointer, so that this header is all a face needs.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/engine/outcome.h"
#include "core/store/dependence.h"

namespace fdp {

class Preservation;

class Tracer {
 public:
  // `store` must outlive this object unchanged.
  explicit Tracer(const Dependence& store);
  Tracer(const Tracer&) = delete;
  Tracer& operator=(const Tracer&) = delete;
  Tracer(Tracer&&) = delete;
  Tracer& operator=(Tracer&&) = delete;
  ~Tracer();

  // The steps that grew z for dependence `i` (from 0, input order; it must be
  // one), up to where the test stopped.
  std::vector<Growth> steps(std::size_t i);

 private:
  const Dependence& store_;
  // Built on the first call.
  std::unique_ptr<Preservation> test_;
};

}  // namespace fdp
