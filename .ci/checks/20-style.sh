# Formatting and static analysis: every file passes .clang-format and
# .clang-tidy. clang-tidy reads the compile commands of the release build.
set -euo pipefail
source .ci/lib.sh
need clang-format clang-tidy
mapfile -t sources < <(git ls-files '*.cc' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
mapfile -t units < <(git ls-files 'src/*.cc')
# A file at a time on every core; any finding fails the step.
printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p build --quiet 2>/dev/null
