#!/usr/bin/env bash
# The real window under a virtual X server: the loading bar fills, the start screen shows its
# play button, and a run's pause window and the settings window pop in (each screenshot is
# left in the build directory's window-shots folder to be looked at).
#
#   start_screens_test.sh <path-to-upshot> [build-dir]
set -euo pipefail

upshot=${1:-}
if [[ -z "$upshot" || ! -x "$upshot" ]]; then
  echo "start_screens_test: usage: start_screens_test.sh <path-to-upshot> [build-dir] (got '${upshot}')" >&2
  exit 2
fi
for tool in xvfb-run convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "start_screens_test: '$tool' is missing; scripts/install-deps installs it" >&2
    exit 1
  fi
done
shots=${2:-$(mktemp -d)}/window-shots
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "start_screens_test: FAIL: $*" >&2
  [[ -s "$work/stderr.txt" ]] && tail -n 30 "$work/stderr.txt" >&2
  exit 1
}

# One launch in a fresh data directory: `frames` frames, the script's taps, a screenshot.
# The loading bar takes 120 frames and the start screen's slide 60 more.
shoot() {
  local name=$1 frames=$2 script=$3
  echo "$script" >"$work/$name.json"
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    xvfb-run -a -s "-screen 0 540x960x24" "$upshot" --data-dir "$work/data-$name" --window 540x960 \
    --frames "$frames" --script "$work/$name.json" --screenshot "$shots/$name.png" --dump-state "$work/$name.dump.json" \
    >/dev/null 2>"$work/stderr.txt" || fail "$name: the game failed"
  [[ -s "$shots/$name.png" ]] || fail "$name: no screenshot"
}

# Whether the mean colour of a region (window pixels, top-left origin) meets an awk test on r, g, b.
region() {
  local name=$1 geometry=$2 test=$3 what=$4
  local rgb
  rgb=$(convert "$shots/$name.png" -crop "$geometry" +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:)
  awk -v c="$rgb" "BEGIN { split(c, v, \" \"); r = v[1]; g = v[2]; b = v[3]; exit !($test) }" ||
    fail "$name: $what (mean colour $rgb at $geometry)"
}

# The bar fills over two seconds of game time, and a window's frames follow real time (up to a
# tenth of a second each): 60 frames are one second only when the machine keeps up. On a loaded
# machine the bar's progress says nothing about the game, so it is judged only at a real 60 a
# second or close to it.
shoot loading 60 '[]'
frame_ms=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["window"]["meanFrameMs"])' "$work/loading.dump.json")
if awk -v ms="$frame_ms" 'BEGIN { exit !(ms <= 20) }'; then
  region loading 100x10+90+667 'g > 0.6 && g > r + 0.3' "the bar's filled part is not mint"
  region loading 40x10+420+667 'g < 0.3' "the bar is already full after one second"
else
  echo "start_screens_test: the loading bar's fill not judged: frames took $frame_ms ms on average (load)"
fi

# A window's frames follow real time, and the first ones may come faster than 60 a second, so
# each tap waits about a second longer than the screen needs at exactly 60. A fresh data
# directory is a new day: the loading screen opens the sign-in, closed here first.
close_sign_in='{"frame": 215, "tap": "Canvas/SignInPanel/Win/CloseButton"}'

shoot start 270 "[$close_sign_in]"
region start 80x30+230+655 'b > 0.6 && b > r + 0.3' "no play button"

shoot pause 410 '['"$close_sign_in"', {"frame": 260, "tap": "Canvas/BeginPanel/PlayButton"}, {"frame": 285, "tap": "Canvas/MainPanel/FirstJump"}, {"frame": 355, "tap": "Canvas/MainPanel/PauseButton"}]'
region pause 200x20+170+275 'b > 0.8 && b > r + 0.5' "no pause window"

shoot settings 340 '['"$close_sign_in"', {"frame": 260, "tap": "Canvas/BeginPanel/SettingButton"}]'
region settings 200x14+150+195 'b > 0.8 && b > r + 0.5' "no settings window"

echo "start_screens_test: ok (screenshots in $shots)"
