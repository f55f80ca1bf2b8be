# fdpreserve under valgrind on every example: no memory error and no leak
# (valgrind's own exit status 1 says otherwise), and still the expected
# output. Uses build/, which the README command built earlier in .ci/run.
set -euo pipefail
source .ci/lib.sh
need valgrind
out_dir=$(mktemp -d)
trap 'rm -rf "$out_dir"' EXIT
for input in examples/*.txt; do
  output="$out_dir/$(basename "$input" .txt).out"
  echo "valgrind: $input"
  valgrind --quiet --error-exitcode=1 --leak-check=full build/fdpreserve "$input" "$output"
  cmp "$output" "${input%.txt}.expected"
done
