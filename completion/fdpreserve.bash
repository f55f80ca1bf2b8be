# bash completion for fdpreserve and fdexplain: their options, and files for
# their operands. Installed as share/bash-completion/completions/fdpreserve
# and .../fdexplain, where bash-completion loads it on the first Tab after
# either name.

# Sets COMPREPLY to the files and folders that begin with $1, one a word
# however many spaces their names hold.
_fdp_files() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_fdpreserve() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  if [[ $COMP_CWORD -eq 1 && $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--help -h --version' -- "$cur")
  elif [[ $COMP_CWORD -le 2 ]]; then
    _fdp_files "$cur"
  else
    COMPREPLY=()  # exactly two paths: nothing more to take
  fi
}

_fdexplain() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  if [[ $prev == --reference || $prev == --tableau ]]; then
    _fdp_files "$cur"
  elif [[ $cur == --* ]]; then
    local options='--trace --repair --summary --normal-forms --json --no-warnings --reference --tableau'
    [[ $COMP_CWORD -eq 1 ]] && options+=' --help --version'
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  else
    _fdp_files "$cur"
  fi
}

complete -F _fdpreserve fdpreserve
complete -F _fdexplain fdexplain
