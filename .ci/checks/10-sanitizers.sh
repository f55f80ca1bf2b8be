# The whole test suite under address and undefined-behaviour sanitizers, with
# warnings as errors.
set -euo pipefail
source .ci/lib.sh
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFDP_SANITIZE=ON -DFDP_WERROR=ON
cmake --build build-sanitize -j2
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure
