#!/usr/bin/env bash
# Moving a house with the real desktop game: --export writes the save file and --import takes
# one in (a backup first); a refused file or a running game leaves the save as it was; a save
# file dropped on the window (the test aid answers the question) starts the game afresh on it.
# Arguments: path of whiskerhouse, path of whiskerhouse-script, a work dir.
source "$(dirname "${BASH_SOURCE[0]}")/lib/start.bash"
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
SAVE="$XDG_DATA_HOME/whiskerhouse"
fail() {
  echo "FAIL: $*"
  [ -f "$WORK/stderr" ] && sed 's/^/  stderr: /' "$WORK/stderr"
  exit 1
}
# Runs script lines on the save; prints what they print.
house() { printf '%s\n' "$@" | "$SCRIPT" --data-dir "$SAVE" 2>>"$WORK/stderr"; }

house "set ft true" "set upd 3" "set coin 500" "set room 3" "set ftori1 [1,4,0]" \
  "set startTime 1767225600000.0" >/dev/null || fail "the script driver made no save"

# --- out and back in
"$GAME" --export "$WORK/house.txt" >"$WORK/stdout" 2>"$WORK/stderr" || fail "--export failed"
[ "$(head -1 "$WORK/house.txt")" = "Whisker House save 1" ] || fail "the file starts $(head -1 "$WORK/house.txt")"
grep -qx "coin integer 500" "$WORK/house.txt" || fail "the file has no coin integer 500"
house "set coin 9" "set fcat12 3" >/dev/null
"$GAME" --import "$WORK/house.txt" >"$WORK/stdout" 2>"$WORK/stderr" || fail "--import failed"
[ "$(house "get coin" "get fcat12")" = $'coin=500\nfcat12=unset' ] ||
  fail "after --import: $(house "get coin" "get fcat12" | tr '\n' ' ')"
ls "$SAVE/backups" | grep -q import || fail "no backup made before the import"

# --- a refused file changes nothing
before=$(sha1sum "$SAVE/save.db")
printf 'Whisker House save 1\ncoin integer 7\n' >"$WORK/cut.txt"
status=0
"$GAME" --import "$WORK/cut.txt" 2>"$WORK/stderr" || status=$?
[ "$status" -eq 1 ] || fail "a cut-short file: exit $status, wanted 1"
grep -q "The save is incomplete: its end line is missing." "$WORK/stderr" || fail "no message for a cut-short file"
[ "$(sha1sum "$SAVE/save.db")" = "$before" ] || fail "a refused import changed save.db"

# --- not while a game has the save
"$GAME" --quit-after 8000 2>"$WORK/game-stderr" &
pid=$!
sleep 2
status=0
"$GAME" --export "$WORK/while.txt" 2>"$WORK/stderr" || status=$?
kill -TERM "$pid" 2>/dev/null
wait "$pid"
[ "$status" -eq 1 ] || fail "--export while the game runs: exit $status, wanted 1"
grep -q "already open" "$WORK/stderr" || fail "--export while the game runs did not say why"
[ ! -e "$WORK/while.txt" ] || fail "--export wrote a file while the game ran"

# --- dropped on the window: Keep keeps the house, Replace starts afresh on the file's
if "$GAME" --help | grep -q -- --drop-after; then
  house "set coin 9" "set fcat12 3" >/dev/null
  drop() {
    "$GAME" --drop-after 2000 "$WORK/house.txt" "$1" --shot-after 5000 "$WORK/$1.png" \
      --quit-after 5500 2>"$WORK/stderr" || fail "the game with a dropped file ($1) failed"
    grep -q "asked: Replace this house with the one in house.txt?" "$WORK/stderr" ||
      fail "the drop ($1) asked nothing"
  }
  drop keep
  [ "$(house "get coin" "get fcat12")" = $'coin=9\nfcat12=3' ] ||
    fail "after Keep: $(house "get coin" "get fcat12" | tr '\n' ' ')"
  drop replace
  [ "$(house "get coin" "get fcat12" "get ftori1")" = $'coin=500\nfcat12=unset\nftori1=[1,4,0]' ] ||
    fail "after Replace: $(house "get coin" "get fcat12" "get ftori1" | tr '\n' ' ')"
  before=$(house "get coin" "get fcat12")
  "$GAME" --drop-after 1500 "$WORK/cut.txt" replace --quit-after 2500 2>"$WORK/stderr" || fail "the game with a refused drop failed"
  grep -q "told: The save is incomplete" "$WORK/stderr" || fail "a refused drop said nothing"
  [ "$(house "get coin" "get fcat12")" = "$before" ] || fail "a refused drop changed the house"
fi
echo "ok"
