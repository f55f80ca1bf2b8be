// fdbench: the engine in process, one benchmark per workload, named by what
// makes it hard. --fdp_small registers small sizes, for a smoke run.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <string_view>

#include "bench/generator.h"
#include "bench/mined.h"
#include "core/engine/preservation.h"
#include "core/input/input_reader.h"
#include "core/join/chase.h"
#include "core/store/dependence.h"
#include "reference/literal_check.h"

namespace fdp::bench {
namespace {

Dependence store_of(const std::string& text) {
  std::istringstream in(text);
  Dependence store;
  read_input(in, store);
  return store;
}

std::string design_text(std::size_t attributes, std::size_t components, std::size_t dependences) {
  DesignShape shape;
  shape.attributes = attributes;
  shape.components = components;
  shape.dependences = dependences;
  std::ostringstream out;
  write_design(out, shape);
  return out.str();
}

std::string mined_text(Decomposition decomposition, std::size_t attributes,
                       std::size_t dependences) {
  MinedShape shape;
  shape.decomposition = decomposition;
  shape.attributes = attributes;
  shape.dependences = dependences;
  std::ostringstream out;
  write_mined(out, shape);
  return out.str();
}

std::string chain_text(std::size_t dependences) {
  std::ostringstream out;
  write_chain(out, dependences / 2 + 1);
  return out.str();
}

std::string path_text(std::size_t attributes) {
  std::ostringstream out;
  write_path(out, attributes);
  return out.str();
}

void check_verdict(benchmark::State& state, const Dependence* store_ptr) {
  const Dependence& store = *store_ptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.check());
  }
  state.counters["dependences"] = static_cast<double>(store.dependence_count());
}

void read_and_check(benchmark::State& state, const std::string* text) {
  for (auto _ : state) {
    const Dependence store = store_of(*text);
    benchmark::DoNotOptimize(store.check());
  }
}

void decide_each(benchmark::State& state, const Dependence* store_ptr) {
  const Dependence& store = *store_ptr;
  for (auto _ : state) {
    Preservation test(store);
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      benchmark::DoNotOptimize(test.decide(i).preserved);
    }
  }
}

void decide_each_traced(benchmark::State& state, const Dependence* store_ptr) {
  const Dependence& store = *store_ptr;
  std::vector<Growth> trace;
  for (auto _ : state) {
    Preservation test(store);
    for (std::size_t i = 0; i < store.dependence_count(); ++i) {
      trace.clear();
      benchmark::DoNotOptimize(test.decide(i, &trace).preserved);
    }
  }
}

void chase_all(benchmark::State& state, const Dependence* store_ptr) {
  const Dependence& store = *store_ptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(chase(store, false).lossless);
  }
}

// As explain() does on a store of many tokens: with the dependences of the
// cover's groups, which Preservation has built anyway.
void chase_cover(benchmark::State& state, const Dependence* store_ptr) {
  const Dependence& store = *store_ptr;
  Preservation test(store);
  const std::vector<std::uint32_t> members = cover_members(test.cover());
  for (auto _ : state) {
    benchmark::DoNotOptimize(chase(store, members, false).lossless);
  }
}

void check_verdict_literal(benchmark::State& state, const Dependence* store_ptr) {
  const Dependence& store = *store_ptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(check_literal(store));
  }
}

struct Sizes {
  std::size_t midsize;
  std::size_t path;
  std::size_t design;
  std::size_t mined;
  std::size_t wide;
};

// Dependency sets as profiling tools mine them, decided by the bit-mask engine.
void register_mined(const Sizes& sizes) {
  static const Dependence synthesized =
      store_of(mined_text(Decomposition::kSynthesized, 20, sizes.mined));
  static const Dependence split = store_of(mined_text(Decomposition::kSplit, 20, sizes.mined));
  static const Dependence wide = store_of(mined_text(Decomposition::kWide, 30, sizes.wide));
  static const Dependence chain = store_of(chain_text(sizes.design));
  const std::string m = std::to_string(sizes.mined);
  // Hundreds of components, most dependences implied only through others.
  benchmark::RegisterBenchmark(("Synthesized_" + m).c_str(), check_verdict, &synthesized);
  benchmark::RegisterBenchmark(("Synthesized_" + m + "_DecideEach").c_str(), decide_each,
                               &synthesized)
      ->Unit(benchmark::kMillisecond);
  // Most dependences lost: each needs its whole fixpoint.
  benchmark::RegisterBenchmark(("Split_" + m + "_DecideEach").c_str(), decide_each, &split)
      ->Unit(benchmark::kMillisecond);
  // Every dependence inside the one component.
  benchmark::RegisterBenchmark(("Wide_" + std::to_string(sizes.wide)).c_str(), check_verdict,
                               &wide);
  // Inside one component too, but implied only through the whole chain.
  benchmark::RegisterBenchmark(("Chain_" + std::to_string(sizes.design / 1000) + "k").c_str(),
                               check_verdict, &chain)
      ->Unit(benchmark::kMillisecond);
}

void register_all(const Sizes& sizes) {
  // The stores live as long as the program; the benchmarks only read them.
  static const Dependence midsize = store_of(design_text(60, 12, sizes.midsize));
  static const Dependence path = store_of(path_text(sizes.path));
  static const std::string design_half = design_text(120, 20, sizes.design / 2);
  static const std::string design_full = design_text(120, 20, sizes.design);
  static const Dependence design = store_of(design_full);
  const std::string m = std::to_string(sizes.midsize);
  const std::string p = std::to_string(sizes.path);
  const std::string d = std::to_string(sizes.design / 1000) + "k";
  const std::string h = std::to_string(sizes.design / 2000) + "k";

  // 12 overlapping components: z grows through several per dependence.
  benchmark::RegisterBenchmark(("MidSize_" + m).c_str(), check_verdict, &midsize);
  // The literal reference: every closure rescans every dependence, per pass.
  benchmark::RegisterBenchmark(("MidSize_" + m + "_Literal").c_str(), check_verdict_literal,
                               &midsize)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  // Components in reverse order: the literal loop needs a pass per step.
  benchmark::RegisterBenchmark(("Path_" + p).c_str(), check_verdict, &path);
  // One z per dependence, each crossing up to the whole path.
  benchmark::RegisterBenchmark(("Path_" + p + "_DecideTraced").c_str(), decide_each_traced, &path)
      ->Unit(benchmark::kMillisecond);
  // Every dependence preserved, so every one must be decided; read included.
  benchmark::RegisterBenchmark(("Design_" + h).c_str(), read_and_check, &design_half)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Design_" + d).c_str(), read_and_check, &design_full)
      ->Unit(benchmark::kMillisecond);
  // No cover to hide behind: each dependence tested on its own, as fdexplain does.
  benchmark::RegisterBenchmark(("Design_" + d + "_DecideEach").c_str(), decide_each, &design)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Design_" + d + "_DecideEachTraced").c_str(), decide_each_traced,
                               &design)
      ->Unit(benchmark::kMillisecond);
  // The join is lossy, so the chase runs to its fixpoint and every row of
  // the 20 is checked; with all dependences, then with the cover only.
  benchmark::RegisterBenchmark(("Design_" + d + "_Chase").c_str(), chase_all, &design)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Design_" + d + "_ChaseCover").c_str(), chase_cover, &design)
      ->Unit(benchmark::kMillisecond);
  // Each row's fixpoint holds every name after its own: n^2 / 2 cells.
  benchmark::RegisterBenchmark(("Path_" + p + "_Chase").c_str(), chase_all, &path)
      ->Unit(benchmark::kMillisecond);
  register_mined(sizes);
}

}  // namespace
}  // namespace fdp::bench

int main(int argc, char** argv) {
  bool small = false;
  int kept = 1;
  for (int a = 1; a < argc; ++a) {
    if (std::string_view(argv[a]) == "--fdp_small") {
      small = true;
    } else {
      argv[kept++] = argv[a];
    }
  }
  argc = kept;
  fdp::bench::register_all(small ? fdp::bench::Sizes{200, 300, 10000, 500, 2000}
                                 : fdp::bench::Sizes{2000, 3000, 200000, 5000, 38000});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
