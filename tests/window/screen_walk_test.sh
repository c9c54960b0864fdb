#!/usr/bin/env bash
# Every screen as a player sees it, in the four languages, each from a fresh data directory
# (whose first level shows the first-run guide; the resume countdown follows the pause):
# the game takes its own screenshots on the way (script "screenshot" actions) and audits the
# labels of each; any label problem fails the walk. English walks the menus, the run and its
# settlements in a real window under Xvfb, pressed with the real pointer (xdotool) where a
# player would click first; the other languages and the boss level run headless, which draws
# with the software renderer and the same layout. The menus are also laid out at other
# window shapes (1080x1920, 1440x2560, a 2:1 phone, a 16:9 desktop) and audited there.
#
#   screen_walk_test.sh <path-to-upshot> [build-dir] [out-dir]
# Screenshots go to out-dir/<language>/ (default: build-dir/screens); scripts/screens keeps
# them in docs/screens.
set -euo pipefail

upshot=${1:-}
if [[ -z "$upshot" || ! -x "$upshot" ]]; then
  echo "screen_walk_test: usage: screen_walk_test.sh <path-to-upshot> [build-dir] [out-dir] (got '${upshot}')" >&2
  exit 2
fi
for tool in xvfb-run xdotool sqlite3 python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "screen_walk_test: '$tool' is missing; scripts/install-deps installs it" >&2
    exit 1
  fi
done
build=${2:-$(mktemp -d)}
out=${3:-$build/screens}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n "${UPSHOT_KEEP_WORK:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
now=2026-12-23T08:30:00

fail() {
  echo "screen_walk_test: FAIL: $*" >&2
  exit 1
}

# A fresh data directory with `key=value` pairs stored in the progress. The game makes it,
# and keeps the system's language there on its first launch.
prepare() {
  local dir=$1 language=$2
  shift 2
  "$upshot" --headless --data-dir "$dir" --system-language "$language" --now "$now" --frames 1 >/dev/null 2>&1 ||
    fail "cannot prepare $dir"
  for pair in "$@"; do
    sqlite3 "$dir/progress.sqlite3" "INSERT OR REPLACE INTO progress (key, int_value) VALUES ('${pair%%=*}', ${pair#*=})"
  done
}

# Checks a run's dump: no label problems, and each screenshot the script asked for was made.
check() {
  local name=$1 dump=$2 script=$3
  [[ -s "$dump" ]] || fail "$name: no state dump (see $work/$name.err)"
  python3 - "$name" "$dump" "$script" <<'PY' || exit 1
import json, os, sys
name, dump, script = sys.argv[1:]
problems = json.load(open(dump))["labelProblems"]
for p in problems:
    print(f"screen_walk_test: FAIL: {name}: {os.path.basename(p['screenshot']) or 'last frame'}: "
          f"{p['kind']} at {p['path']}: {p['text']!r} ({p['detail']})", file=sys.stderr)
missing = [e["screenshot"] for e in json.load(open(script))
           if "screenshot" in e and not (os.path.exists(e["screenshot"]) and os.path.getsize(e["screenshot"]))]
for m in missing:
    print(f"screen_walk_test: FAIL: {name}: no screenshot {m}", file=sys.stderr)
sys.exit(1 if problems or missing else 0)
PY
}

# The scripts, with @ standing for the screenshot folder and % for the run's scratch files.
# Frames after a waitFor count from the frame the awaited object showed. Every button is
# pressed as a finger presses it ("hold": down, and up six frames later on the same point).
menus_script() {  # $1: "window" leaves the settings, play, aim and pause presses to the pointer
  local settings='{"frame": 351, "hold": "Canvas/BeginPanel/SettingButton"},'
  local play='{"frame": 790, "hold": "Canvas/BeginPanel/PlayButton"},'
  local pause='{"frame": 870, "down": [540, 1500]}, {"frame": 880, "move": [300, 1700]},
 {"frame": 900, "screenshot": "@/hud.png"}, {"frame": 906, "up": [300, 1700]},
 {"frame": 910, "hold": "Canvas/MainPanel/PauseButton"},'
  if [[ $1 == window ]]; then
    settings='' play=''
    pause='{"frame": 900, "screenshot": "@/hud.png"},'
  fi
  # The sign-in opens by itself on a day's first launch: its first day is due, the third
  # and the seventh are boxes. Claiming the day makes the sign-in task claimable.
  cat <<JSON
[
 {"frame": 60, "screenshot": "@/loading.png"},
 {"frame": 250, "screenshot": "@/signin.png"},
 {"frame": 251, "hold": "Canvas/SignInPanel/Win/Days/Day0"},
 {"frame": 300, "hold": "Canvas/SignInPanel/Win/CloseButton"},
 {"frame": 350, "screenshot": "@/start.png"},
 $settings
 {"frame": 352, "waitFor": "Canvas/SettingPanel/Window"},
 {"frame": 400, "screenshot": "@/settings.png"},
 {"frame": 401, "hold": "Canvas/SettingPanel/Window/CloseButton"},
 {"frame": 440, "hold": "Canvas/BeginPanel/TaskButton"},
 {"frame": 490, "screenshot": "@/tasks.png"},
 {"frame": 491, "hold": "Canvas/TaskPanel/Win/CloseButton"},
 {"frame": 530, "hold": "Canvas/BeginPanel/UpgradeButton"},
 {"frame": 580, "screenshot": "@/upgrades.png"},
 {"frame": 581, "hold": "Canvas/BeginPanel/UpgradePanel/CloseButton"},
 {"frame": 620, "hold": "Canvas/BeginPanel/StoreButton"},
 {"frame": 660, "screenshot": "@/store_skins.png"},
 {"frame": 661, "hold": "Canvas/StorePanel/Window/BallTab"},
 {"frame": 680, "screenshot": "@/store_balls.png"},
 {"frame": 681, "hold": "Canvas/StorePanel/Window/CloseButton"},
 {"frame": 700, "hold": "Canvas/Coin/OfferButton"},
 {"frame": 740, "screenshot": "@/offer.png"},
 {"frame": 741, "hold": "Canvas/ViewAdPanel/Window/CloseButton"},
 {"frame": 785, "screenshot": "%-menus-done.png"},
 $play
 {"frame": 791, "waitFor": "Canvas/MainPanel/FirstJump"},
 {"frame": 810, "hold": "Canvas/MainPanel/FirstJump"},
 {"frame": 862, "screenshot": "@/guide.png"},
 {"frame": 865, "screenshot": "%-running.png"},
 $pause
 {"frame": 911, "waitFor": "Canvas/PausePanel/Window"},
 {"frame": 960, "screenshot": "@/pause.png"},
 {"frame": 961, "tap": "Canvas/PausePanel/Window/ResumeButton"},
 {"frame": 1010, "screenshot": "@/resume.png"},
 {"frame": 1011, "quit": true}
]
JSON
}

# From a day's first start screen into the run: the sign-in closed, play, the first jump.
into_run='{"frame": 190, "hold": "Canvas/SignInPanel/Win/CloseButton"},
 {"frame": 240, "hold": "Canvas/BeginPanel/PlayButton"},
 {"frame": 250, "hold": "Canvas/MainPanel/FirstJump"},'

defeat_script() {  # $1: "window" leaves the advert to the real pointer, which closes it early
  local quit='{"frame": 351, "quit": true}'
  [[ ${1:-} == window ]] && quit='{"frame": 700, "quit": true}'
  cat <<JSON
[
 $into_run
 {"frame": 251, "waitFor": "Canvas/FailSettlePanel/Win/ReviveButton"},
 {"frame": 290, "screenshot": "@/defeat.png"},
 {"frame": 291, "hold": "Canvas/FailSettlePanel/Win/ReviveButton"},
 {"frame": 350, "screenshot": "@/advert.png"},
 $quit
]
JSON
}

news_script() {  # a level that brings something new says so under its node on the strip
  cat <<JSON
[
 $into_run
 {"frame": 320, "screenshot": "%-news.png"},
 {"frame": 321, "quit": true}
]
JSON
}

victory_script() {
  cat <<'JSON'
[
 {"frame": 1, "waitFor": "Canvas/SuccessSettlePanel/Win"},
 {"frame": 50, "screenshot": "@/victory.png"},
 {"frame": 51, "quit": true}
]
JSON
}

# Today's climb: its card on the way in (by hand), then the pilot's climb, its results, and the
# retry racing the first finish's ghost.
daily_card_script() {
  cat <<'JSON'
[
 {"frame": 190, "hold": "Canvas/SignInPanel/Win/CloseButton"},
 {"frame": 300, "hold": "Canvas/BeginPanel/PlayButton/DailyButton"},
 {"frame": 301, "waitFor": "Canvas/DailyPanel/Window"},
 {"frame": 350, "screenshot": "@/daily.png"},
 {"frame": 351, "quit": true}
]
JSON
}

daily_script() {
  cat <<'JSON'
[
 {"frame": 1, "waitFor": "Canvas/DailyPanel/Window/NewBest"},
 {"frame": 22, "screenshot": "@/daily_results.png"},
 {"frame": 23, "waitFor": "Ghosts/Own"},
 {"frame": 200, "screenshot": "@/ghost_race.png"},
 {"frame": 201, "quit": true}
]
JSON
}

boss_script() {  # $1: the frame the boss is angry at
  cat <<JSON
[
 {"frame": 90, "screenshot": "@/boss_intro.png"},
 {"frame": $1, "screenshot": "@/boss_angry.png"},
 {"frame": $(($1 + 1)), "waitFor": "Canvas/OpenBoxPanel/Win"},
 {"frame": $(($1 + 40)), "screenshot": "@/box.png"},
 {"frame": $(($1 + 41)), "waitFor": "Canvas/SuccessSettlePanel/Win"},
 {"frame": $(($1 + 76)), "screenshot": "@/boss_victory.png"},
 {"frame": $(($1 + 77)), "quit": true}
]
JSON
}

# One headless launch: name, language, screenshot folder, frames, script, extra flags.
headless() {
  local name=$1 language=$2 shots=$3 frames=$4 script=$5
  shift 5
  mkdir -p "$shots"
  echo "$script" | sed "s#@#$shots#g; s#%#$work/$name#g" >"$work/$name.json"
  "$upshot" --headless --data-dir "$work/data-$name" --seed "${walk_seed:-4}" --now "$now" --system-language "$language" \
    --frames "$frames" --script "$work/$name.json" --dump-state "$work/$name.dump.json" "$@" \
    >/dev/null 2>"$work/$name.err" || fail "$name: the game failed: $(tail -n 5 "$work/$name.err")"
  check "$name" "$work/$name.dump.json" "$work/$name.json"
}

wait_for_file() {
  local file=$1 what=$2
  for _ in $(seq 1 600); do
    [[ -s "$file" ]] && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || fail "the game exited before $what"
    sleep 0.1
  done
  fail "no $what within 60 s"
}

# One windowed launch under Xvfb (540x960, the screenshots' own size); the pointer is
# driven from outside by `drive` (none: ""), which gets the launch's name.
windowed() {
  local name=$1 shots=$2 frames=$3 script=$4 drive=$5
  shift 5
  mkdir -p "$shots"
  echo "$script" | sed "s#@#$shots#g; s#%#$work/$name#g" >"$work/$name.json"
  xvfb-run -a -s "-screen 0 540x960x24" bash -c '
    "$@" &
    game=$!
    echo $game >"'"$work/$name.pid"'"
    wait $game' _ "$upshot" --data-dir "$work/data-$name" --seed 4 --now "$now" --system-language English \
    --window 540x960 --frames "$frames" --script "$work/$name.json" --dump-state "$work/$name.dump.json" "$@" \
    >/dev/null 2>"$work/$name.err" &
  pids+=($!)
  if [[ -n "$drive" ]]; then "$drive" "$name"; fi
  wait "${pids[-1]}" || fail "$name: the game failed: $(tail -n 5 "$work/$name.err")"
  check "$name" "$work/$name.dump.json" "$work/$name.json"
}

# xdotool on the display the game's xvfb-run made, with its key: both from the game's
# environment. `pointer NAME mousemove X Y [more xdotool arguments]` moves within the window.
pointer() {
  local name=$1
  shift
  local env display auth wid
  env=$(tr '\0' '\n' <"/proc/$(cat "$work/$name.pid")/environ")
  display=$(sed -n 's/^DISPLAY=//p' <<<"$env") auth=$(sed -n 's/^XAUTHORITY=//p' <<<"$env")
  xdo() { DISPLAY=$display XAUTHORITY=$auth xdotool "$@"; }
  wid=$(xdo search --name '^Upshot$' 2>/dev/null | head -n 1) || true
  [[ -n "$wid" ]] || fail "$name: no window named Upshot"
  if [[ $1 == mousemove ]]; then
    xdo mousemove --window "$wid" "$2" "$3"
    shift 3
  fi
  # Keys go to the focused window; without a window manager nobody else gives it focus.
  if [[ ${1:-} == key ]]; then timeout 5 bash -c "DISPLAY=$display XAUTHORITY=$auth xdotool windowfocus --sync $wid" || true; fi
  [[ $# -eq 0 ]] || xdo "$@"
}

# Window pixels are canvas units / 2 at 540x960.
drive_menus() {
  local name=$1 en=$out/en
  wait_for_file "$en/start.png" "the start screen"
  for _ in $(seq 1 50); do [[ -s "$work/$name.pid" ]] && break; sleep 0.1; done
  # Pressed as a person presses: held a tenth of a second, released over the button.
  pointer "$name" mousemove 490 60 mousedown 1 sleep 0.12 mouseup 1   # the settings button
  wait_for_file "$work/$name-menus-done.png" "the coin offer closed"
  pointer "$name" mousemove 270 676 mousedown 1 sleep 0.12 mouseup 1  # Play
  wait_for_file "$work/$name-running.png" "the run"
  pointer "$name" mousemove 270 750 mousedown 1           # hold: bullet time
  sleep 0.1
  pointer "$name" mousemove 150 850
  wait_for_file "$en/hud.png" "the aim"
  pointer "$name" mouseup 1
  sleep 0.3
  pointer "$name" key Escape                                 # pause
}

# A seed whose boss fight the pilot wins, so that the reward box comes.
boss_seed=1

# The test advert over the defeat: its "Close (no reward)" held a tenth of a second by the real
# pointer (the card's button: 60% of the width, 12% to 19% of the height from the bottom).
drive_advert() {
  local name=$1
  wait_for_file "$out/en/advert.png" "the advert"
  for _ in $(seq 1 50); do [[ -s "$work/$name.pid" ]] && break; sleep 0.1; done
  pointer "$name" mousemove 270 811 mousedown 1 sleep 0.12 mouseup 1
}

# The defeat in the window ends with the advert closed by that press, its window back, saying
# the level was not cleared and how far the character got.
check_defeat_window() {
  python3 - "$1" <<'PY' || fail "defeat-en: the held press did not close the advert, or the defeat's title is wrong"
import json, sys
d = json.load(open(sys.argv[1]))
labels = {l["path"]: l["text"] for l in d["labels"]}
ok = not d["ads"]["showing"] and labels.get("Canvas/FailSettlePanel/Win/Title/Text") == "Level 1 not cleared" \
    and labels.get("Canvas/FailSettlePanel/Win/Climbed", "").startswith("Climbed ")
if not ok: print(json.dumps({"ads": d["ads"], "labels": labels}, ensure_ascii=False), file=sys.stderr)
sys.exit(0 if ok else 1)
PY
}

# Finds the first frame of the pilot's boss fight at which the boss is angry.
angry_frame() {
  local frame
  prepare "$work/data-probe" English MapLevel=10
  for frame in 600 900 1200 1500 1800 2100 2400; do
    rm -rf "$work/data-probe-$frame"
    cp -r "$work/data-probe" "$work/data-probe-$frame"
    "$upshot" --headless --data-dir "$work/data-probe-$frame" --seed "$boss_seed" --now "$now" --scene Boss --autoplay \
      --frames "$frame" --dump-state "$work/probe-$frame.json" >/dev/null 2>&1 &
  done
  wait
  for frame in 600 900 1200 1500 1800 2100 2400; do
    if python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["boss"]; sys.exit(0 if b and b["active"] and b["isAngry"] else 1)' \
      "$work/probe-$frame.json" 2>/dev/null; then
      echo "$frame"
      return
    fi
  done
  fail "the pilot's boss never showed angry"
}

languages=(en:English zh-hans:ChineseSimplified zh-hant:ChineseTraditional ar:Arabic)
# The screenshots' appearance is what the pointer waits for: none may be left from before.
for entry in "${languages[@]}"; do rm -rf "${out:?}/${entry%%:*}"; done
rm -rf "${out:?}/sizes"
angry=$(angry_frame)

# English in the window.
prepare "$work/data-menus-en" English TotalCoin=999999
windowed menus-en "$out/en" 3000 "$(menus_script window)" drive_menus
# The defeat comes from a ball that never fires: the first-run guide's waiting magma is behind it.
prepare "$work/data-defeat-en" English FirstRunGuide=1
windowed defeat-en "$out/en" 1500 "$(defeat_script window)" drive_advert
check_defeat_window "$work/defeat-en.dump.json"
prepare "$work/data-victory-en" English
windowed victory-en "$out/en" 6000 "$(victory_script)" "" --autoplay

# Everything else headless, in parallel.
jobs=()
for entry in "${languages[@]}"; do
  code=${entry%%:*} language=${entry#*:}
  (
    if [[ $code != en ]]; then
      prepare "$work/data-menus-$code" "$language" TotalCoin=999999
      headless "menus-$code" "$language" "$out/$code" 1200 "$(menus_script headless)"
      prepare "$work/data-defeat-$code" "$language" FirstRunGuide=1
      headless "defeat-$code" "$language" "$out/$code" 1500 "$(defeat_script)"
      prepare "$work/data-victory-$code" "$language"
      headless "victory-$code" "$language" "$out/$code" 6000 "$(victory_script)" --autoplay
    fi
    # Level 8's word on the level strip is the widest of them in each language.
    prepare "$work/data-news-$code" "$language" MapLevel=8 FirstRunGuide=1
    headless "news-$code" "$language" "$out/$code" 400 "$(news_script)"
    prepare "$work/data-daily-card-$code" "$language"
    headless "daily-card-$code" "$language" "$out/$code" 1000 "$(daily_card_script)"
    prepare "$work/data-daily-$code" "$language" FirstRunGuide=1
    UPSHOT_PILOT_DAILY=1 headless "daily-$code" "$language" "$out/$code" 6000 "$(daily_script)" --autoplay
    prepare "$work/data-boss-$code" "$language" MapLevel=10
    walk_seed=$boss_seed headless "boss-$code" "$language" "$out/$code" $((angry + 5000)) "$(boss_script "$angry")" \
      --scene Boss --autoplay
  ) &
  jobs+=($!)
done
for size in 1080x1920 1440x2560 540x1080 1280x720; do
  (
    prepare "$work/data-size-$size" Arabic TotalCoin=999999
    headless "size-$size" Arabic "$out/sizes/$size" 1200 "$(menus_script headless)" --window "$size"
  ) &
  jobs+=($!)
done
for job in "${jobs[@]}"; do wait "$job" || exit 1; done

echo "screen_walk_test: ok (screenshots in $out)"
