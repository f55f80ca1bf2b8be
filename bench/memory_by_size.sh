#!/usr/bin/env bash
# Peak memory of fdpreserve against the size of its input, for the input
# shapes that stress memory the most, each at two sizes: when the ratio
# peak / input bytes stays put as the input doubles, memory is proportional.
#   bench/memory_by_size.sh [FDPRESERVE] [MEGABYTES]
# FDPRESERVE defaults to build/fdpreserve, MEGABYTES (the smaller size) to 16.
# Needs GNU time (/usr/bin/time). It asserts nothing.
set -euo pipefail
tool=${1:-build/fdpreserve}
megabytes=${2:-16}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each writes about $1 bytes of one shape to standard output.
one_name() { head -c "$1" /dev/zero | tr '\0' A; }
# The left side of one dependence: every "A," a token of its own.
one_name_many_times() {
  printf 'A\n\n'
  (set +o pipefail; yes A, | tr -d "\n" | head -c "$1")
  printf -- 'A->A\n'
}
blank_lines() { head -c "$1" /dev/zero | tr '\0' '\n'; }
distinct_components() {
  awk -v n="$1" 'BEGIN { for (i = 0; bytes < n; ++i) { line = "c" i ",d" i; print line;
                                                     bytes += length(line) + 1 }
                         print ""; print "c1->d1" }'
}
dependence_chain() {
  awk -v n="$1" 'BEGIN { print "a0,a1"; print "";
                         for (i = 0; bytes < n; ++i) { line = "a" i "->a" i + 1; print line;
                                                       bytes += length(line) + 1 } }'
}

printf '%-22s %12s %12s %8s\n' shape "input bytes" "peak bytes" "peak/in"
for shape in one_name one_name_many_times blank_lines distinct_components dependence_chain; do
  for size in $((megabytes << 20)) $((megabytes << 21)); do
    "$shape" "$size" >"$work/in"
    bytes=$(stat -c %s "$work/in")
    peak_kib=$(/usr/bin/time -f %M "$tool" "$work/in" "$work/out" 2>&1 >/dev/null | tail -1)
    awk -v s="$shape" -v b="$bytes" -v k="$peak_kib" \
      'BEGIN { printf "%-22s %12d %12d %8.2f\n", s, b, k * 1024, k * 1024 / b }'
  done
done
