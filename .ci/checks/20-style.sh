# Formatting and static analysis: every file passes .clang-format and
# .clang-tidy. clang-tidy reads the compile commands of the release build.
set -euo pipefail
source .ci/lib.sh
need clang-format clang-tidy
mapfile -t sources < <(git ls-files '*.cc' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
mapfile -t units < <(git ls-files 'src/*.cc')
clang-tidy -p build --quiet "${units[@]}"
