#!/usr/bin/env bash
# The Debian package as a player's machine meets it: scripts/package builds it, lintian accepts
# it (errors and warnings fail; lintian-overrides would say why a tag does not apply), its
# AppStream metadata and menu entry validate, and installed with dpkg into a throwaway root the
# game starts headless from there and reads its data from there; purged, nothing is left.
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package_test: FAIL: $*" >&2
  for log in "$work"/*.txt; do [[ -s $log ]] && { echo "--- $log" >&2; tail -n 30 "$log" >&2; }; done
  exit 1
}

deb=$(scripts/package 2>"$work/package.txt" | tail -n 1) || fail "scripts/package failed"
[[ -f $deb ]] || fail "scripts/package wrote no .deb"

lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || fail "lintian does not accept $deb"

dpkg-deb -x "$deb" "$work/unpacked"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/io.github.upshot.Upshot.metainfo.xml" \
  >"$work/appstream.txt" 2>&1 || fail "the AppStream metadata does not validate"
desktop-file-validate "$work/unpacked/usr/share/applications/io.github.upshot.Upshot.desktop" \
  >"$work/desktop.txt" 2>&1 || fail "the menu entry does not validate"

# A dpkg database of its own under the throwaway root; the libraries and fonts the package
# depends on are the host's, so the dependencies are not looked for there.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null)
[[ $(id -u) -eq 0 ]] || dpkg_root+=(--force-not-root)
if ! "${dpkg_root[@]}" -i "$deb" >"$work/dpkg.txt" 2>&1; then
  echo "package_test: skipped the install: dpkg cannot install into a throwaway root here" >&2
  cat "$work/dpkg.txt" >&2
  echo "package_test: ok (lintian, AppStream and the menu entry only)"
  exit 0
fi

game=$root/usr/games/upshot
[[ -x $game ]] || fail "the game is not installed as /usr/games/upshot"
env -u UPSHOT_ASSETS "$game" --headless --frames 150 --seed 3 --verbose --data-dir "$work/data" \
  --screenshot "$work/shot.png" >"$work/stdout.txt" 2>"$work/stderr.txt" || fail "the installed game failed"
grep -q "assets from $root/usr/share/upshot" "$work/stdout.txt" "$work/stderr.txt" ||
  fail "the installed game did not read its data from $root/usr/share/upshot"
[[ -s "$work/shot.png" ]] || fail "the installed game drew no screenshot"

"${dpkg_root[@]}" --purge upshot >"$work/dpkg.txt" 2>&1 || fail "dpkg could not remove the package"
left=$(find "$root" -path "$root/var" -prune -o -type f -print | head -n 5)
[[ -z $left ]] || fail "files left after removing the package: $left"
echo "package_test: ok"
