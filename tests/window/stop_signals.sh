#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end a windowed game as a quit does: the window closes, the
# window's place is stored, the store is left whole, and the exit code is 128 + the signal's
# number (the README's "Where progress is kept").
#
#   stop_signals.sh <path-to-upshot> [build-dir]
set -euo pipefail
upshot=${1:?usage: stop_signals.sh <path-to-upshot>}
command -v xvfb-run >/dev/null || { echo "stop_signals: xvfb-run is missing; scripts/install-deps installs it" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
fail() { echo "stop_signals: FAIL: $*" >&2; tail -n 20 "$work/stderr-$1.txt" >&2 || true; exit 1; }

for sig in TERM INT HUP; do
  data="$work/data-$sig"
  # Job control on (set -m), so that the game started in the background does not begin with
  # SIGINT ignored, as a non-interactive shell would start it.
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -m
    "$1" --data-dir "$2" --window 360x640 2>"$3" &
    pid=$!
    for _ in $(seq 600); do [[ -e "$2/progress.sqlite3" ]] && break; sleep 0.05; done
    sleep 2
    kill -'"$sig"' "$pid"
    rc=0
    wait "$pid" || rc=$?
    echo "$rc" >"$4"' stop "$upshot" "$data" "$work/stderr-$sig.txt" "$work/rc-$sig" || true
  rc=$(cat "$work/rc-$sig" 2>/dev/null || echo none)
  want=$((128 + $(kill -l "$sig")))
  [[ "$rc" == "$want" ]] || fail "$sig" "SIG$sig ended the windowed game with $rc, not $want"
  grep -q "ended by SIG$sig" "$work/stderr-$sig.txt" || fail "$sig" "SIG$sig: no word of the clean end"
  [[ $(sqlite3 "$data/progress.sqlite3" "PRAGMA integrity_check") == ok ]] || fail "$sig" "the store is damaged"
  [[ $(sqlite3 "$data/progress.sqlite3" "SELECT int_value FROM progress WHERE key = 'WindowWidth'") == 360 ]] ||
    fail "$sig" "the window's place was not stored at the end"
done
echo "stop_signals: ok"
