// fdgen KIND SIZE OUTPUT [SEED [ATTRIBUTES]]: writes a benchmark input
// (bench/generator.h). KIND is "design" (SIZE dependences over 120 attributes
// and 20 components), "midsize" (SIZE dependences over 60 attributes and 12
// components), "path", "path_to_end" or "pair_path_to_end" (SIZE
// attributes); or, mined sets (bench/mined.h): "synthesized" and "split"
// (SIZE dependences over 20 attributes, or ATTRIBUTES), "wide" (SIZE
// dependences over 30 attributes, or ATTRIBUTES) or "chain" (SIZE
// attributes); or, for the join (bench/join_shapes.h): "join_path" and
// "lossy_path" (SIZE components), "join_star" and "lossy_star" (SIZE
// spokes). Mined sets over more than 64 attributes have the left sides of
// bench/mined_rows.cc's wide shapes.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

#include "bench/generator.h"
#include "bench/join_shapes.h"
#include "bench/mined.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr
        << "usage: fdgen design|midsize|path|path_to_end|pair_path_to_end|synthesized|split|"
           "wide|chain|join_path|lossy_path|join_star|lossy_star SIZE OUTPUT [SEED [ATTRIBUTES]]\n";
    return 2;
  }
  const std::string_view kind = argv[1];
  const auto size = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
  std::ofstream out(argv[3], std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out) {
    std::cerr << "fdgen: cannot write '" << argv[3] << "'\n";
    return 2;
  }
  fdp::bench::DesignShape shape;
  shape.dependences = size;
  shape.seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
  fdp::bench::MinedShape mined;
  mined.dependences = size;
  mined.seed = shape.seed;
  if (kind == "path" && size >= 2) {
    fdp::bench::write_path(out, size);
  } else if (kind == "path_to_end" && size >= 2) {
    fdp::bench::write_path_to_end(out, size);
  } else if (kind == "join_path" || kind == "lossy_path") {
    fdp::bench::write_join_path(out, size, kind == "lossy_path");
  } else if (kind == "join_star" || kind == "lossy_star") {
    fdp::bench::write_join_star(out, size, kind == "lossy_star", shape.seed);
  } else if (kind == "pair_path_to_end" && size >= 4) {
    fdp::bench::write_pair_path_to_end(out, size);
  } else if (kind == "chain" && size >= 2) {
    fdp::bench::write_chain(out, size);
  } else if (kind == "synthesized" || kind == "split" || kind == "wide") {
    mined.decomposition = kind == "split"  ? fdp::bench::Decomposition::kSplit
                          : kind == "wide" ? fdp::bench::Decomposition::kWide
                                           : fdp::bench::Decomposition::kSynthesized;
    mined.attributes = kind == "wide" ? 30 : 20;
    if (argc > 5) {
      mined = fdp::bench::wide_mined_shape(mined, std::strtoull(argv[5], nullptr, 10));
    }
    const fdp::bench::MinedCounts counts = fdp::bench::write_mined(out, mined);
    std::cout << counts.components << " components, " << counts.dependences
              << " dependences, cover of " << counts.cover << "\n";
  } else if (kind == "design" || kind == "midsize") {
    if (kind == "midsize") {
      shape.attributes = 60;
      shape.components = 12;
    }
    const fdp::bench::DesignCounts counts = fdp::bench::write_design(out, shape);
    std::cout << counts.base << " base, " << counts.within << " within, " << counts.crossing
              << " crossing\n";
  } else {
    std::cerr << "fdgen: unknown kind or size too small\n";
    return 2;
  }
  out.close();
  return out ? 0 : 2;
}
