#!/usr/bin/env bash
# CPU of the desktop game under Xvfb on SDL's software renderer: the house holding still at
# 405x720 and 1080x1920 (sound off, and once with the music on), each beside its floor in the
# same run — a bare present-on-change SDL loop at 60 Hz (bench/bare_loop.cpp) — then the
# same game drawing every tick (what a screen that animates throughout costs).
# Usage: bench/shell_cpu.sh [SECONDS]   (default 20 s per case; needs xvfb and python3)
#   WH_BUILD=DIR   the build folder (default build/); whiskerhouse, whiskerhouse-script and
#                  bare_loop are built there first
#   WH_GAME=FILE   measure this whiskerhouse binary instead (an older build, to compare)
# The saves live in a temporary folder; the house is a first run played through the
# tutorial by the script driver, copied afresh for every case.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_PER_CASE="${1:-20}"
BUILD="${WH_BUILD:-$ROOT/build}"
cmake --build "$BUILD" --target whiskerhouse whiskerhouse-script bare_loop >/dev/null
GAME="${WH_GAME:-$BUILD/src/whiskerhouse}"
SCRIPT="$BUILD/src/whiskerhouse-script"
BARE="$BUILD/bench/bare_loop"
command -v Xvfb >/dev/null || { echo "needs Xvfb: apt-get install xvfb"; exit 1; }

WORK="$(mktemp -d /tmp/wh-cpu-XXXXXX)"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display number nobody uses.
for n in $(seq 90 130); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NUM=$n; break; }
done
Xvfb ":$DISPLAY_NUM" -screen 0 1920x2160x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
sleep 1

export DISPLAY=":$DISPLAY_NUM" HOME="$WORK" XDG_DATA_HOME="$WORK/data" WORK
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy

# The house: splashes, title, new game and the fifteen tutorial pages, then into the house.
house() {
  local dir="$WORK/house-$1"
  mkdir -p "$dir"
  {
    printf 'start\nadvance 2.5\ntick\nadvance 3.5\ntick\ntick 23\ntick\n'
    for _ in $(seq 15); do echo "tap tyut.rightBtn"; done
    printf 'tick 5\nset soundd %s\nquit\n' "$([ "$1" = off ] && echo true || echo false)"
  } | "$SCRIPT" --data-dir "$dir" >/dev/null
}
house off
house on
# A case's save: the house (off / on), or none (a first start).
useSave() {
  rm -rf "$WORK/data"
  mkdir -p "$WORK/data"
  [ "$1" = none ] || cp -r "$WORK/house-$1" "$WORK/data/whiskerhouse"
}

# Runs a program, lets it settle for SKIP s, then reads its threads' CPU time from /proc
# (schedstat, in ns) over the measured window (start-up and art rasterising are not
# counted), in all and per thread; a thread that ends inside the window is not counted.
measure() {
  local label="$1" skip="$2"
  shift 2
  python3 - "$label" "$skip" "$SECONDS_PER_CASE" "$@" <<'EOF'
import glob, os, signal, subprocess, sys, time
label, skip, span, cmd = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4:]
log = open(os.environ["WORK"] + "/stderr", "w+")
proc = subprocess.Popen(cmd, stderr=log)
# Each thread's time on a core in ns (schedstat), by thread id: name and time.
def threads():
    out = {}
    for t in glob.glob(f"/proc/{proc.pid}/task/*"):
        try:
            out[t] = (open(t + "/comm").read().strip(), int(open(t + "/schedstat").read().split()[0]))
        except OSError:
            pass
    return out
time.sleep(skip)
t0, w0 = threads(), time.monotonic()
time.sleep(span)
if proc.poll() is not None:
    log.seek(0)
    sys.exit(f"{label}: it stopped early (status {proc.returncode}):\n" + log.read()[-2000:])
t1, w1 = threads(), time.monotonic()
proc.send_signal(signal.SIGTERM)
status = proc.wait()
wall = w1 - w0
per = {}
for t, (name, ns) in t1.items():
    per[name] = per.get(name, 0) + (ns - (t0[t][1] if t in t0 else 0)) / 1e9
total = sum(per.values())
busy = ", ".join(f"{n} {100 * c / wall:.2f}" for n, c in sorted(per.items(), key=lambda p: -p[1])
                 if c > 0)
print(f"{label:<44} {100 * total / wall:6.2f} % of one core over {wall:.0f} s"
      f"  (exit {status}; threads: {busy or 'none'})")
EOF
}

echo "whiskerhouse CPU, software renderer under Xvfb, ${SECONDS_PER_CASE} s each"
echo "game: $GAME"
# The splashes and title take about 6 s and the welcome back 6 s more; the house then holds
# still.
for size in 405x720 1080x1920; do
  measure "bare 60 Hz present-on-change loop, $size" 2 "$BARE" --window "$size"
  useSave off
  measure "still house, sound off, $size" 14 "$GAME" --window "$size"
done
useSave on
measure "still house, music on, 405x720" 14 "$GAME"
useSave none
measure "drawing every tick, 405x720, from start" 0 "$GAME" --draw-every-tick
useSave none
measure "drawing every tick, 1080x1920, from start" 0 "$GAME" --draw-every-tick --window 1080x1920
