/*
 * Writes the two join shapes in the tool's input syntax: the component lines, then a blank line,
 * then the dependence lines, so every component comes before any dependence.
 */
#include "bench/join_shapes.h"

#include <random>
#include <string>
#include <vector>

namespace fdp::bench {

void write_join_path(std::ostream& out, std::size_t components, bool every_other) {
  for (std::size_t i = 0; i < components; ++i) {
    out << 'a' << i << ",a" << i + 1 << '\n';
  }
  out << '\n';
  // With every_other the step is 2, so only links from even names appear: four components give
  // a0->a1 and a2->a3.
  for (std::size_t i = 0; i < components; i += every_other ? 2 : 1) {
    out << 'a' << i << "->a" << i + 1 << '\n';
  }
}

void write_join_star(std::ostream& out, std::size_t spokes, bool every_other, std::uint64_t seed) {
  constexpr std::size_t kHub = 10;
  for (std::size_t k = 0; k < kHub; ++k) {
    out << (k == 0 ? "" : ",") << 'h' << k;
  }
  out << '\n';
  std::mt19937_64 rng(seed);
  std::vector<std::size_t> hub_name(spokes);
  for (std::size_t i = 0; i < spokes; ++i) {
    hub_name[i] = rng() % kHub;
    out << 'h' << hub_name[i] << ",s" << i << '\n';
  }
  out << '\n';
  for (std::size_t i = every_other ? 1 : 0; i < spokes; i += every_other ? 2 : 1) {
    out << 'h' << hub_name[i] << "->s" << i << '\n';
  }
}

}  // namespace fdp::bench
