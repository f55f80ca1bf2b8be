#!/usr/bin/env bash
# Builds the benchmark programs and prints the table of target ratios, all
# measured in one run (bench/measure_main.cc).
#   bench/measure.sh [BUILD_DIR] [fdmeasure options: --runs N, --small, --explain]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DFDP_BENCH=ON -DFDP_TESTS=OFF >/dev/null
cmake --build "$dir" -j2 >/dev/null
"$dir"/bench/fdmeasure "$@"
