#!/usr/bin/env bash
# The browser build's smoke test in Debian's chromium (tests/web/smoke.mjs), or with "bench" its
# first-visit figures (tests/web/bench.mjs), on the site scripts/web wrote. Installs the test
# driver (npm's playwright-core, pinned by package-lock.json) into tests/web/node_modules.
set -euo pipefail
cd "$(dirname "$0")"
site=${UPSHOT_WEB_SITE:-../../build/web/site}
[[ -f $site/upshot.wasm ]] || { echo "tests/web: no site in $site; run scripts/web --build-only" >&2; exit 1; }
[[ -d node_modules/playwright-core ]] || npm ci --no-audit --no-fund --silent
# The desktop build whose level layouts the browser's must match (the test build, else release).
for native in ../../build/test/upshot ../../build/release/upshot; do
  [[ -x $native ]] && export UPSHOT_NATIVE=${UPSHOT_NATIVE:-$(realpath "$native")} && break
done
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
if [[ ${1:-} == bench ]]; then
  exec timeout 300 node bench.mjs "$site"
fi
exec timeout 600 node smoke.mjs "$site" "${UPSHOT_WEB_SHOTS:-../../build/web/smoke}"
