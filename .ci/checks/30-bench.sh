# The benchmark programs build and run once on small sizes, so that they keep
# compiling and working. Timings are printed, never asserted: the targets are
# read off a full run of bench/measure.sh. fdmeasure fails only when a program
# fails or a verdict that must be "preserved" is not.
set -euo pipefail
source .ci/lib.sh
need libbenchmark-dev
dir=${FDP_BENCH_DIR:-build-bench}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DFDP_BENCH=ON -DFDP_TESTS=OFF -DFDP_WERROR=ON
cmake --build "$dir" -j2
"$dir"/bench/fdmeasure --small --runs 1
"$dir"/bench/fdbench --fdp_small --benchmark_min_time=0.001
