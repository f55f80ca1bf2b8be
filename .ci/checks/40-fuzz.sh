# The libFuzzer target (fuzz/pipeline_fuzzer.cc) for a minute, seeded with
# fuzz/corpus/ and the examples, in two builds of it one after the other on
# the same corpus. Any finding of either fails the step: a crash, a sanitizer
# report, a broken promise of the target, an input slower than the timeout or
# a run past the memory limit. The input that did it is left in
# build-fuzz/findings/.
#
# - build-fuzz-ubsan (UBSan, the standard library's bounds checks, libFuzzer),
#   40 s: no memory access is checked, so a run costs some 40% of an ASan
#   run and the minute covers many more inputs. It catches undefined behaviour (overflow,
#   bad shifts, misaligned or null access, invalid enum and bool values), an
#   index past a standard container's size, every broken promise, timeouts,
#   and the process's memory limit (not a single huge allocation, which
#   libFuzzer sees only through ASan's allocator).
# - build-fuzz (ASan and UBSan), 20 s: first every input of the corpus the
#   first build grew, then its own. It catches all of the above, and besides
#   uses after free, reads and writes past a block or the stack, double frees
#   and leaks.
set -euo pipefail
source .ci/lib.sh
need clang libclang-rt-14-dev
cmake --preset fuzz -DFDP_WERROR=ON
cmake --build build-fuzz -j2 --target pipeline_fuzzer
cmake --preset fuzz-ubsan -DFDP_WERROR=ON
cmake --build build-fuzz-ubsan -j2 --target pipeline_fuzzer

# The fuzzer adds what it finds to the corpus folder: work on a copy.
corpus=build-fuzz/corpus-run
findings=build-fuzz/findings
rm -rf "$corpus" "$findings"
mkdir -p "$corpus" "$findings"
cp fuzz/corpus/* examples/*.txt "$corpus"/

fuzz() {
  local seconds=$1
  shift
  timeout 300 "$@" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus"
}

fuzz 40 build-fuzz-ubsan/pipeline_fuzzer

# A freed block stays poisoned in ASan's quarantine until 16 MB of later
# frees push it out (256 MB by default): every use after free within a run,
# and across the dozens of runs after it, is still caught, while the runs
# stop paying for fresh pages (some 1.7 times the runs a second, and a
# quarter of the memory). ASan records 8 frames of each allocation's and
# free's stack (30 by default), some 7% of the CPU of a run: a report's
# stacks of where a block was allocated and freed are shorter, nothing goes
# unfound. Each allocation's first 4 KiB are still filled with 0xbe, so a
# read of bytes never written sees the same garbage every time.
ASAN_OPTIONS=quarantine_size_mb=16:malloc_context_size=8 fuzz 20 build-fuzz/pipeline_fuzzer
