# The web page: built with the web preset (the core compiled to WebAssembly
# by emscripten), then tested in headless Chromium against the release
# build's fdexplain and fdpreserve, which the README's test command made.
# npm comes with Debian's nodejs; puppeteer-core is pinned in
# web/package-lock.json and drives the system's Chromium (no browser is
# downloaded).
set -euo pipefail
source .ci/lib.sh
need emscripten nodejs
# The browser as a user installs it, with what it recommends (fonts, GL).
FDP_APT_RECOMMENDS=1 need chromium

cmake --preset web
cmake --build build-web -j"$(nproc)"
test -s build-web/web/fdexplain.html

(cd web && npm ci --no-audit --no-fund)
FDP_WEB_PAGE="$PWD/build-web/web/fdexplain.html" FDP_FDEXPLAIN="$PWD/build/fdexplain" \
  FDP_FDPRESERVE="$PWD/build/fdpreserve" node --test web/browser_test.js
