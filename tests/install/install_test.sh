#!/usr/bin/env bash
# `cmake --install` into a throwaway prefix: the files land where a desktop expects them, and
# the installed game, started from there headless, reads its assets from the prefix and not
# from the build or source tree.
#
#   install_test.sh <build-dir>
set -euo pipefail

build=${1:?usage: install_test.sh <build-dir>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "install_test: FAIL: $*" >&2
  [[ -s "$work/stderr.txt" ]] && tail -n 40 "$work/stderr.txt" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.txt" || fail "cmake --install failed"

for file in bin/upshot share/applications/io.github.upshot.Upshot.desktop share/icons/hicolor/scalable/apps/io.github.upshot.Upshot.svg \
    share/metainfo/io.github.upshot.Upshot.metainfo.xml share/man/man6/upshot.6.gz \
    share/upshot/sprites/player_0_fly.svg share/upshot/i18n/English.json share/upshot/audio/FirstJump.wav; do
  [[ -e "$prefix/$file" ]] || fail "$file is not installed"
done
grep -q '^Exec=upshot' "$prefix/share/applications/io.github.upshot.Upshot.desktop" || fail "the menu entry does not start upshot"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/io.github.upshot.Upshot.desktop" || fail "the menu entry is not valid"
fi

# Started from elsewhere, with no override, and with the build tree's assets out of reach of
# the lookup's first choices: the line the game logs names the asset directory it uses.
cd "$work"
env -u UPSHOT_ASSETS ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0 \
  "$prefix/bin/upshot" --headless --frames 150 --seed 3 --verbose --data-dir "$work/data" \
  --screenshot "$work/shot.png" >"$work/stdout.txt" 2>"$work/stderr.txt" || fail "the installed game failed"
grep -q "assets from $prefix/share/upshot" "$work/stdout.txt" "$work/stderr.txt" ||
  fail "the installed game did not read its assets from $prefix/share/upshot"
if grep -qi "cannot\|missing\|not found" "$work/stderr.txt"; then fail "the installed game reported missing files"; fi
[[ -s "$work/shot.png" ]] || fail "no screenshot was drawn"
echo "install_test: ok"
