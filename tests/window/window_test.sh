#!/usr/bin/env bash
# The real window under a virtual X server: the WindowTest scene must show a picture with
# text in all four scripts, its button must take a mouse click, F12 must save a screenshot
# and Ctrl+Q must end the game cleanly.
#
#   window_test.sh <path-to-upshot> [build-dir]
set -euo pipefail

upshot=${1:-}
if [[ -z "$upshot" || ! -x "$upshot" ]]; then
  echo "window_test: usage: window_test.sh <path-to-upshot> [build-dir] (got '${upshot}')" >&2
  exit 2
fi
for tool in xvfb-run xdotool import convert identify; do
  if ! command -v "$tool" >/dev/null; then
    echo "window_test: '$tool' is missing; scripts/install-deps installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything that talks to the X server runs inside xvfb-run, so the host's own display is
# never touched.
cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
upshot=$1
work=$2
pid=
trap 'echo "window_test: FAIL: unexpected error at line $LINENO" >&2' ERR

fail() {
  echo "window_test: FAIL: $*" >&2
  if [[ -s "$work/stderr.txt" ]]; then
    echo "--- the game's stderr:" >&2
    tail -n 40 "$work/stderr.txt" >&2
  fi
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  exit 1
}

# The game's layout, in window pixels (540 x 960, top-left origin); see
# src/scenes/window_test_scene.cpp. Each label is 450 x 60 around its centre line.
label_names=(Latin Chinese ChineseTraditional Arabic)
label_rows=(130 210 290 370)
label_x=45 label_w=450 label_h=60
button_x=270 button_y=605
min_light_pixels=400

# A sanitizer build still checks memory errors here, but not leaks: the X, D-Bus and Mesa
# libraries behind a window keep allocations to the end (and unload drivers before the leak
# report can name them). The unit tests check the game's own leaks.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  "$upshot" --scene WindowTest --data-dir "$work/data" --window 540x960 \
  >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!

# A window found may still be replaced while SDL sets it up: it counts once its geometry reads.
wid= geometry=
for _ in $(seq 1 150); do
  kill -0 "$pid" 2>/dev/null || fail "the game exited before showing a window"
  wid=$(xdotool search --name '^Upshot$' 2>/dev/null | head -n 1) || true
  if [[ -n "$wid" ]]; then
    geometry=$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null) || geometry=
    [[ -n "$geometry" ]] && break
  fi
  sleep 0.1
done
[[ -n "$geometry" ]] || fail "no window named Upshot appeared within 15 s"

eval "$geometry"
[[ "$WIDTH" == 540 && "$HEIGHT" == 960 ]] || fail "the window is ${WIDTH} x ${HEIGHT}, not 540 x 960"

# The first frames may still be on their way: look again until the picture is there.
stddev=0
for _ in $(seq 1 50); do
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/window.png"
  stddev=$(convert "$work/window.png" -colorspace gray -format '%[fx:standard_deviation]' info:)
  awk -v s="$stddev" 'BEGIN { exit !(s > 0.05) }' && break
  sleep 0.1
done
awk -v s="$stddev" 'BEGIN { exit !(s > 0.05) }' ||
  fail "the window looks blank (grey standard deviation $stddev, want > 0.05)"

# To look at what the test saw: UPSHOT_WINDOW_TEST_KEEP=<dir>.
if [[ -n "${UPSHOT_WINDOW_TEST_KEEP:-}" ]]; then
  mkdir -p "$UPSHOT_WINDOW_TEST_KEEP" && cp "$work/window.png" "$UPSHOT_WINDOW_TEST_KEEP/"
fi

for i in "${!label_names[@]}"; do
  top=$((label_rows[i] - label_h / 2))
  light=$(convert "$work/window.png" -crop "${label_w}x${label_h}+${label_x}+${top}" +repage \
    -colorspace gray -threshold 75% -format '%[fx:round(mean*w*h)]' info:)
  ((light >= min_light_pixels)) ||
    fail "the ${label_names[i]} label shows $light light pixels at y ${top}..$((top + label_h)), want >= $min_light_pixels"
done

xdotool mousemove --window "$wid" "$button_x" "$button_y" click 1
clicked=
for _ in $(seq 1 50); do
  grep -qx 'button clicked' "$work/stdout.txt" && clicked=yes && break
  sleep 0.1
done
[[ -n "$clicked" ]] || fail "clicking the Play button at ($button_x, $button_y) printed no 'button clicked'"

# Keys go to the focused window; without a window manager nobody else gives it focus.
timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key F12
shot= size=
for _ in $(seq 1 50); do
  shot=$(find "$work/data" -maxdepth 1 -name 'screenshot-*.png' 2>/dev/null | head -n 1)
  # The file may be seen while it is still being written: wait until it reads whole.
  [[ -n "$shot" ]] && size=$(identify -format '%wx%h' "$shot" 2>/dev/null) && break
  size=
  sleep 0.1
done
[[ -n "$shot" ]] || fail "F12 saved no screenshot-*.png in the data directory"
[[ -n "$size" ]] || fail "the F12 screenshot $shot is not a readable PNG"
[[ "$size" == 540x960 ]] || fail "the F12 screenshot is $size, not 540x960"

xdotool key ctrl+q
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  fail "the game was still running 10 s after Ctrl+Q"
fi
rc=0
wait "$pid" || rc=$?
pid=
((rc == 0)) || fail "the game exited with code $rc after Ctrl+Q"
echo "window_test: ok (labels lit, button clicked, F12 screenshot $size, clean exit)"
INNER

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inner.sh" "$upshot" "$work"
