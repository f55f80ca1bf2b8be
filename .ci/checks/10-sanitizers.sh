# The whole test suite under address and undefined-behaviour sanitizers, with
# warnings as errors. The tools the process tests start are built the same
# way and inherit the options, so a report there (status 1, or 23 for a leak,
# and words on standard error) fails the test that ran them; every check stops
# at its first report (-fno-sanitize-recover=all, halt_on_error).
set -euo pipefail
source .ci/lib.sh
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFDP_SANITIZE=ON -DFDP_WERROR=ON
cmake --build build-sanitize -j2
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure
