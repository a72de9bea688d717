#!/usr/bin/env bash
# The game as `cmake --install` lays it out, run from where it was installed: the tree in
# Debian's games layout with a menu entry and metainfo the validators pass and an icon at
# every size; the installed game starts from its own data to its first frame, refuses a
# second start on its save, leaves in order, and opens its window where it was left (a
# damaged memory of it ignored); without its data it says where it looked and exits 1.
# Arguments: the build folder, a work dir.
set -uo pipefail
BUILD="$1"
WORK="$2"
rm -rf "$WORK"
mkdir -p "$WORK"
# Outside the build folder: a program inside it would also find the source tree's assets.
ROOT="$(mktemp -d /tmp/wh-install-XXXXXX)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  rm -rf "$ROOT"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in "$WORK"/*.err; do [ -s "$f" ] && sed "s|^|  $(basename "$f"): |" "$f"; done
  exit 1
}

DESTDIR="$ROOT" cmake --install "$BUILD" --prefix /usr >"$WORK/install.err" 2>&1 ||
  fail "cmake --install failed"
USR="$ROOT/usr"
GAME="$USR/games/whiskerhouse"
ID=$(basename "$USR"/share/applications/*.desktop .desktop)

# --- the tree
for path in games/whiskerhouse share/games/whiskerhouse/scenes share/games/whiskerhouse/art \
  share/games/whiskerhouse/text share/games/whiskerhouse/sounds share/games/whiskerhouse/music \
  "share/metainfo/$ID.metainfo.xml" "share/icons/hicolor/scalable/apps/$ID.svg" \
  share/man/man6/whiskerhouse.6.gz share/doc/whiskerhouse/copyright; do
  [ -e "$USR/$path" ] || fail "nothing installed at $path"
done
[ -x "$GAME" ] || fail "the game is not executable"
for size in 48 64 128 256 512; do
  png="$USR/share/icons/hicolor/${size}x$size/apps/$ID.png"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "no $size px icon: $(file "$png")"
done
grep -qx "Icon=$ID" "$USR/share/applications/$ID.desktop" || fail "the menu entry names another icon"
grep -qx "StartupWMClass=$ID" "$USR/share/applications/$ID.desktop" ||
  fail "the menu entry names another window class"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" \
  "$USR/share/metainfo/$ID.metainfo.xml" || fail "the metainfo launches another entry"
for shot in $(grep -o '/screenshots/[a-z-]*\.png' "$USR/share/metainfo/$ID.metainfo.xml"); do
  [ -f "$USR/share/games/whiskerhouse$shot" ] || fail "the screenshot $shot is not installed"
done
desktop-file-validate "$USR/share/applications/$ID.desktop" >"$WORK/desktop.err" 2>&1 ||
  fail "desktop-file-validate"
appstreamcli validate --no-net "$USR/share/metainfo/$ID.metainfo.xml" >"$WORK/appstream.err" 2>&1 ||
  fail "appstreamcli validate"

# --- the installed game: its first frame, a second start refused, an orderly leave
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset WHISKERHOUSE_DATA_DIR
mkdir -p "$HOME"
"$GAME" --shot-after 0 "$WORK/first.png" 2>"$WORK/first.err" &
pid=$!
for _ in $(seq 100); do
  [ -s "$WORK/first.png" ] && grep -Eq "FLOCK +ADVISORY +WRITE +$pid " /proc/locks && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$WORK/first.png" ] || fail "no first frame after 10 s"
file "$WORK/first.png" | grep -q "PNG image data, 405 x 720" || fail "the first frame: $(file "$WORK/first.png")"
grep -Eq "FLOCK +ADVISORY +WRITE +$pid " /proc/locks || fail "the game never held its save"
status=0
timeout 20 "$GAME" 2>"$WORK/second.err" || status=$?
[ "$status" -eq 0 ] || fail "a second start ended with $status, wanted 0"
grep -qx "Whisker House is already open" "$WORK/second.err" || fail "the second start did not say so"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM, wanted 0"
! grep -q "not drawn" "$WORK/first.err" || fail "the installed game left art out"
SAVE="$XDG_DATA_HOME/whiskerhouse"
[ -f "$SAVE/save.db" ] || fail "no save in $SAVE"
grep -qx "size 405 720" "$SAVE/window.txt" || fail "the window's place was not kept"

# --- the window opens where it was left; a damaged memory of it is ignored
opens() {  # the size of the first frame with this window memory
  printf '%b' "$1" >"$SAVE/window.txt"
  rm -f "$WORK/shot.png"
  "$GAME" --shot-after 0 "$WORK/shot.png" --quit-after 200 2>"$WORK/memory.err" ||
    fail "the game with window memory '$1' failed"
  file "$WORK/shot.png" | grep -o '[0-9]* x [0-9]*'
}
[ "$(opens 'Whisker House window 1\nsize 500 640\nfullscreen no\n')" = "500 x 640" ] ||
  fail "the remembered size was not restored"
grep -qx "size 500 640" "$SAVE/window.txt" || fail "the restored size was not kept again"
for bad in 'Whisker House window 1\nsize -500 640\nfullscreen no\n' \
  'Whisker House window 1\nsize 500 640\nposition 900000 900000\nfullscreen no\n' \
  'Whisker House window 1\nsize 9999999 640\nfullscreen no\n' 'garbage\n'; do
  [ "$(opens "$bad")" = "405 x 720" ] || fail "the window memory '$bad' was not ignored"
done

# --- without its data: where it looked, exit 1
mkdir -p "$ROOT/alone/games"
cp "$GAME" "$ROOT/alone/games/"
status=0
"$ROOT/alone/games/whiskerhouse" --quit-after 0 2>"$WORK/alone.err" || status=$?
[ "$status" -eq 1 ] || fail "with no data the game ended with $status, wanted 1"
grep -qF "$ROOT/alone/share/games/whiskerhouse" "$WORK/alone.err" ||
  fail "the message does not name the folders it tried"
status=0
WHISKERHOUSE_DATA_DIR="$ROOT/nowhere" "$GAME" --quit-after 0 2>"$WORK/override.err" || status=$?
[ "$status" -eq 1 ] && grep -qF "$ROOT/nowhere" "$WORK/override.err" ||
  fail "an override with no data was not refused by name"
echo "install: ok"
