#!/usr/bin/env bash
# F11 without a window manager (a bare X server): the window really covers the screen, and the
# game lays out for the size it got; a second F11 brings the window back at its own size.
#
#   fullscreen_test.sh <path-to-upshot> [build-dir]
set -euo pipefail
upshot=${1:?usage: fullscreen_test.sh <path-to-upshot>}
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || { echo "fullscreen_test: '$tool' is missing; scripts/install-deps installs it" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

cat >"$work/drive.sh" <<'SH'
set -u
"$@" &
game=$!
wid=
for _ in $(seq 1 200); do
  wid=$(xdotool search --name '^Upshot$' 2>/dev/null | head -n 1) && [[ -n "$wid" ]] && break
  sleep 0.1
done
[[ -n "$wid" ]] || { echo "no window"; kill "$game"; exit 1; }
size() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }
sleep 1
xdotool windowfocus --sync "$wid" key F11
sleep 2
echo "full $(size)"
xdotool windowfocus --sync "$wid" key F11
sleep 2
echo "back $(size)"
xdotool windowfocus --sync "$wid" key ctrl+q
wait "$game"
SH
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/drive.sh" "$upshot" --data-dir "$work/data" --window 540x960 \
  --frames 3000 --dump-state "$work/dump.json" >"$work/sizes.txt" 2>"$work/stderr.txt" ||
  { echo "fullscreen_test: FAIL: the game failed" >&2; tail -n 20 "$work/stderr.txt" >&2; exit 1; }
grep -q '^full 1280x720$' "$work/sizes.txt" ||
  { echo "fullscreen_test: FAIL: F11 left the window at $(sed -n 's/^full //p' "$work/sizes.txt")" >&2; exit 1; }
grep -q '^back 540x960$' "$work/sizes.txt" ||
  { echo "fullscreen_test: FAIL: the second F11 left it at $(sed -n 's/^back //p' "$work/sizes.txt")" >&2; exit 1; }
stored() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['store'].get(sys.argv[2]))" "$work/dump.json" "$1"; }
[[ $(stored WindowWidth) == 540 && $(stored WindowFullscreen) == 0 ]] ||
  { echo "fullscreen_test: FAIL: the windowed size was not kept ($(stored WindowWidth), fullscreen $(stored WindowFullscreen))" >&2; exit 1; }
echo "fullscreen_test: ok"
