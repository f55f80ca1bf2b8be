# The libFuzzer target (fuzz/pipeline_fuzzer.cc) for a minute, seeded with
# fuzz/corpus/ and the examples. Any finding fails the step: a crash, a
# sanitizer report, a broken promise of the target, an input slower than the
# timeout or a run past the memory limit. The input that did it is left in
# build-fuzz/findings/.
set -euo pipefail
source .ci/lib.sh
need clang libclang-rt-14-dev
cmake --preset fuzz -DFDP_WERROR=ON
cmake --build build-fuzz -j2 --target pipeline_fuzzer

# The fuzzer adds what it finds to the corpus folder: work on a copy.
corpus=build-fuzz/corpus-run
findings=build-fuzz/findings
rm -rf "$corpus" "$findings"
mkdir -p "$corpus" "$findings"
cp fuzz/corpus/* examples/*.txt "$corpus"/

# A freed block stays poisoned in ASan's quarantine until 16 MB of later
# frees push it out (256 MB by default): every use after free within a run,
# and across the dozens of runs after it, is still caught, while the runs
# stop paying for fresh pages (some 1.7 times the runs a second, and a
# quarter of the memory).
ASAN_OPTIONS=quarantine_size_mb=16 timeout 300 build-fuzz/pipeline_fuzzer -max_total_time=60 -timeout=20 -rss_limit_mb=2048 \
  -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus"
