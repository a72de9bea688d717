#!/usr/bin/env bash
# The desktop game in the house, told to stop by SIGTERM, SIGHUP (its terminal closed) or
# SIGQUIT: each leaves in order, exit status 0, with what the house keeps on the way out (the
# room on screen) written to the save.
# Arguments: path of whiskerhouse, path of whiskerhouse-script, a work dir.
source "$(dirname "${BASH_SOURCE[0]}")/lib/start.bash"
failed=0

# The value of KEY in the save at $1, or nothing; read-only, beside the running game.
saved() {
  python3 - "$1" "$2" <<'EOF'
import sqlite3, sys
try:
    db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
    row = db.execute("SELECT value FROM kv WHERE key = ?", (sys.argv[2],)).fetchone()
    print(row[0] if row else "")
except sqlite3.Error:
    print("")
EOF
}

run() {
  local sig="$1" dir="$WORK/$1"
  mkdir -p "$dir/home"
  local save="$dir/data/whiskerhouse"
  # A player past the tutorial; no room stored yet, so the house opens on the garden and the
  # way out stores room 1.
  printf 'set ft true\nset upd 3\n' | "$SCRIPT" --data-dir "$save" >/dev/null || {
    echo "FAIL $sig: could not make the save"
    return 1
  }
  HOME="$dir/home" XDG_DATA_HOME="$dir/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$GAME" 2>"$dir/stderr" &
  local pid=$!
  # In the house once the coin spots have stamped their timers.
  for _ in $(seq 200); do
    [ -n "$(saved "$save/save.db" item2time)" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$(saved "$save/save.db" item2time)" ]; then
    kill -9 "$pid" 2>/dev/null
    echo "FAIL $sig: not in the house after 20 s"
    sed 's/^/  stderr: /' "$dir/stderr"
    return 1
  fi
  [ -z "$(saved "$save/save.db" room)" ] || { echo "FAIL $sig: room stored before the exit"; return 1; }
  kill "-$sig" "$pid"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    # (A script's background job inherits SIGQUIT ignored: only a handler of its own hears it.)
    kill -9 "$pid"
    echo "FAIL $sig: still running 10 s after the signal"
    return 1
  fi
  local status=0
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $sig: exit status $status, wanted 0"
    sed 's/^/  stderr: /' "$dir/stderr"
    return 1
  fi
  [ "$(saved "$save/save.db" room)" = 1 ] || { echo "FAIL $sig: the way out wrote no room"; return 1; }
}

# All at once: each waits some seconds for the splashes.
pids=()
for sig in TERM HUP QUIT; do
  run "$sig" >"$WORK/$sig.out" 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=$((failed + 1))
done
cat "$WORK"/*.out
[ "$failed" -eq 0 ] || exit 1
echo "signals: 3 passed, 0 failed"
