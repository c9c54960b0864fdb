#!/usr/bin/env bash
# The window remembers its size and fullscreen state between runs, in the store: a run with
# --window 400x720 and then one without it opens (and leaves) the window at 400 x 720; a
# fullscreen run is fullscreen again next time.
#
#   window_state.sh <path-to-upshot> [build-dir]
set -euo pipefail
upshot=${1:?usage: window_state.sh <path-to-upshot>}
command -v xvfb-run >/dev/null || { echo "window_state: xvfb-run is missing; scripts/install-deps installs it" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$upshot" --data-dir "$work/data" --frames 20 "$@" 2>>"$work/stderr.txt"; }
stored() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['store'].get(sys.argv[2]))" "$work/dump.json" "$1"; }
fail() { echo "window_state: FAIL: $*" >&2; tail -n 20 "$work/stderr.txt" >&2; exit 1; }

run --window 400x720 || fail "the first run failed"
run --dump-state "$work/dump.json" || fail "the second run failed"
[[ $(stored WindowWidth) == 400 && $(stored WindowHeight) == 720 ]] ||
  fail "the window came back at $(stored WindowWidth) x $(stored WindowHeight), not 400 x 720"
[[ $(stored WindowFullscreen) == 0 ]] || fail "a windowed run was stored as fullscreen"
run --fullscreen || fail "the fullscreen run failed"
run --dump-state "$work/dump.json" || fail "the run after fullscreen failed"
[[ $(stored WindowFullscreen) == 1 ]] || fail "fullscreen was not remembered"
[[ $(stored WindowWidth) == 400 ]] || fail "fullscreen lost the windowed size ($(stored WindowWidth))"
echo "window_state: ok"
