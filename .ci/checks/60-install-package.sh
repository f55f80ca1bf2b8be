# The Debian package as a user installs it: built by CPack from the release
# build that the README's command made, with the web page, listed, checked by
# lintian, installed with dpkg, the installed tool run and its manual page
# rendered, then removed again so that the machine is left as it was found.
set -euo pipefail
source .ci/lib.sh
need dpkg-dev groff-base man-db mandoc lintian

build=${FDP_BUILD_DIR:-build}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/fdpreserve_${version}_$(dpkg --print-architecture).deb"
work=$(mktemp -d)
installed=""
cleanup() {
  [ -z "$installed" ] || dpkg -r fdpreserve >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "60-install-package: $*" >&2
  exit 1
}

# Every page lints clean with both of Debian's man page checkers.
for page in man/*.1; do
  groff -z -ww -man -Tutf8 "$page" >"$work/lint.txt" 2>&1 || echo "groff: status $?" >>"$work/lint.txt"
  mandoc -T lint -W style "$page" >>"$work/lint.txt" 2>&1 || echo "mandoc: status $?" >>"$work/lint.txt"
  if [ -s "$work/lint.txt" ]; then
    cat "$work/lint.txt" >&2
    fail "$page does not lint clean"
  fi
done

# The package ships the web page that 35-web.sh built (built here when it
# is missing): the release build is configured to install it.
page="$PWD/build-web/web/fdexplain.html"
if [ ! -s "$page" ]; then
  need emscripten nodejs
  cmake --preset web
  cmake --build build-web -j"$(nproc)"
fi
cmake -S . -B "$build" -DFDP_WEB_PAGE="$page" >/dev/null
cmake --build "$build" -j"$(nproc)"

rm -f "$deb"
(cd "$build" && cpack -G DEB)
dpkg -c "$deb"

# Debian's checker finds not a single error or warning (info and pedantic
# notes are not failures). It exits non-zero on either, or when it cannot run.
if ! lintian --fail-on error,warning --display-level '>=warning' --info "$deb" \
  >"$work/lintian.txt" 2>"$work/lintian.err" || grep -q '^[EW]: ' "$work/lintian.txt"; then
  cat "$work/lintian.txt" "$work/lintian.err" >&2
  fail "lintian reports errors or warnings on $(basename "$deb")"
fi

dpkg -i "$deb"
installed=yes
[ "$(/usr/bin/fdpreserve --version)" = "fdpreserve $version" ] || fail "--version does not name $version"
/usr/bin/fdpreserve examples/university.txt "$work/university.out"
cmp "$work/university.out" examples/university.expected
[ "$(/usr/bin/fdexplain --version)" = "fdexplain $version" ] || fail "fdexplain --version does not name $version"
web_page=/usr/share/fdpreserve/web/fdexplain.html
cmp "$web_page" "$page" || fail "$web_page is not the page build-web made"
status=0
/usr/bin/fdexplain examples/abc_lost.txt >"$work/explained.txt" || status=$?
[ "$status" = 1 ] && [ "$(tail -n 1 "$work/explained.txt")" = "Nem fuggosegorzo" ] ||
  fail "fdexplain does not report the lost example"

# man finds the gzipped page by name and renders it without a single groff
# warning.
man_page=/usr/share/man/man1/fdpreserve.1.gz
[ "$(man -w fdpreserve)" = "$man_page" ] || fail "man -w does not find $man_page"
MANWIDTH=80 man --warnings=w -P cat -l "$man_page" >"$work/page.txt" 2>"$work/warnings.txt"
if [ -s "$work/warnings.txt" ]; then
  cat "$work/warnings.txt" >&2
  fail "man -l warns"
fi
grep -q '^EXIT STATUS$' "$work/page.txt" || fail "the rendered page has no EXIT STATUS"

dpkg -r fdpreserve
installed=""
for path in /usr/bin/fdpreserve /usr/bin/fdexplain "$man_page" /usr/share/doc/fdpreserve \
  /usr/share/fdpreserve; do
  [ ! -e "$path" ] || fail "dpkg -r left $path behind"
done
echo "package $(basename "$deb"): lintian clean, installed, run, rendered and removed"
