# Helpers for the CI steps. Sourced, not run.

# Installs the Debian packages among "$@" that are missing (tools/setup-deps,
# the one place that installs). With FDP_APT_RECOMMENDS set, their
# recommended packages come too.
need() {
  tools/setup-deps "$@"
}

step() { printf '\n=== %s\n' "$*"; }
