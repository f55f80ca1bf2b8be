# Helpers for the CI steps. Sourced, not run.

# Installs the Debian packages among "$@" that are missing; runs apt-get update
# once, the first time something is missing. With FDP_APT_RECOMMENDS set,
# their recommended packages come too.
need() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ -z "${FDP_APT_UPDATED:-}" ]; then
    apt-get update -qq
    export FDP_APT_UPDATED=1
  fi
  local recommends=--no-install-recommends
  [ -z "${FDP_APT_RECOMMENDS:-}" ] || recommends=--install-recommends
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$recommends" "${missing[@]}"
}

step() { printf '\n=== %s\n' "$*"; }
