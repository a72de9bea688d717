#!/usr/bin/env bash
# One running game per save: a second desktop start and the script driver on a save a game
# has open are refused and leave it alone; once that game is killed, its lock is gone. The
# save folder a link points to keeps its mode.
# Arguments: path of whiskerhouse, path of whiskerhouse-script, a work dir.
source "$(dirname "${BASH_SOURCE[0]}")/lib/start.bash"
fail() {
  echo "FAIL: $*"
  for f in "$WORK"/*.err; do [ -f "$f" ] && sed "s|^|  $(basename "$f"): |" "$f"; done
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}

export HOME="$WORK/home" XDG_DATA_HOME="$WORK/data"
mkdir -p "$HOME" "$WORK/data" "$WORK/shared"
# The data folder is a link to a folder everyone may write in: it must stay so.
chmod 1777 "$WORK/shared"
ln -s "$WORK/shared" "$WORK/data/whiskerhouse"
SAVE="$WORK/data/whiskerhouse"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

printf 'set coin 104\n' | "$SCRIPT" --data-dir "$SAVE" >/dev/null 2>"$WORK/set.err" ||
  fail "could not set coin"

"$GAME" 2>"$WORK/first.err" &
pid=$!
# Until the game holds its save (a look at the kernel's locks takes none itself).
for _ in $(seq 100); do
  grep -Eq "FLOCK +ADVISORY +WRITE +$pid " /proc/locks && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -Eq "FLOCK +ADVISORY +WRITE +$pid " /proc/locks || fail "the first game never held its save"

status=0
timeout 20 "$GAME" 2>"$WORK/second.err" || status=$?
[ "$status" -eq 0 ] || fail "a second desktop start ended with $status, wanted 0"
grep -qx "Whisker House is already open" "$WORK/second.err" || fail "the second start did not say so"

status=0
printf 'set coin 4\n' | "$SCRIPT" --data-dir "$SAVE" >/dev/null 2>"$WORK/driver.err" || status=$?
[ "$status" -eq 2 ] || fail "the driver on a save in use ended with $status, wanted 2"
grep -q "Whisker House is already open" "$WORK/driver.err" || fail "the driver did not say so"

kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=
out=$(printf 'get coin\n' | "$SCRIPT" --data-dir "$SAVE" 2>"$WORK/after.err") ||
  fail "a killed game's lock still blocks the driver"
[ "$out" = "coin=104" ] || fail "the save holds $out, wanted coin=104"

mode=$(stat -c %a "$WORK/shared")
[ "$mode" = "1777" ] || fail "the linked save folder's mode became $mode"
echo "ok"
