#!/usr/bin/env bash
# The bash completion of both programs, run as bash runs it: the options, and
# files (spaces in names kept) for the operands, --reference and --tableau.
#   completion_test.sh COMPLETION_FILE
set -uo pipefail
# shellcheck source=completion/fdpreserve.bash
source "$1"
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
touch 'ref.txt' 'a b.txt' 'run.txt'

failures=0
# expect "WORDS..." "REPLIES...": completes the last of WORDS; the replies,
# sorted, joined by "|".
expect() {
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "_${COMP_WORDS[0]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
  if [[ $got != "$2" ]]; then
    echo "completing '$1': got '$got', expected '$2'" >&2
    failures=$((failures + 1))
  fi
}

expect 'fdpreserve -' '--help|--version|-h'
expect 'fdpreserve r' 'ref.txt|run.txt'
expect 'fdpreserve a' 'a b.txt'
expect 'fdpreserve in.txt out.txt ' ''
expect 'fdexplain --su' '--summary'
expect 'fdexplain --' '--help|--json|--no-warnings|--normal-forms|--reference|--repair|--summary|--tableau|--trace|--version'
expect 'fdexplain in.txt --re' '--reference|--repair'
expect 'fdexplain --reference ' 'a b.txt|ref.txt|run.txt'
expect 'fdexplain --tableau ' 'a b.txt|ref.txt|run.txt'
expect 'fdexplain --summary re' 'ref.txt'
exit $((failures > 0))
