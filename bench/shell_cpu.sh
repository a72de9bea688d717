#!/usr/bin/env bash
# CPU of the desktop game under Xvfb on SDL's software renderer: a still screen, beside the
# same run drawing every tick (what a screen that animates throughout costs).
# Usage: bench/shell_cpu.sh [SECONDS]   (default 20 s per case; needs xvfb and python3)
# Builds whiskerhouse first. The save lives in a temporary folder.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_PER_CASE="${1:-20}"
GAME="$ROOT/build/src/whiskerhouse"
cmake --build "$ROOT/build" --target whiskerhouse >/dev/null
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

# Runs the game, lets it settle for SKIP s, then reads its CPU time from /proc over the
# measured window (start-up and art rasterising are not counted).
measure() {
  local label="$1" skip="$2"
  shift 2
  python3 - "$label" "$skip" "$SECONDS_PER_CASE" "$GAME" "$@" <<'EOF'
import os, signal, subprocess, sys, time
label, skip, span, cmd = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4:]
log = open(os.environ["WORK"] + "/stderr", "w+")
game = subprocess.Popen(cmd, stderr=log)
def cpu():
    fields = open(f"/proc/{game.pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
time.sleep(skip)
c0, w0 = cpu(), time.monotonic()
time.sleep(span)
if game.poll() is not None:
    log.seek(0)
    sys.exit(f"{label}: the game stopped early (status {game.returncode}):\n" + log.read()[-2000:])
c1, w1 = cpu(), time.monotonic()
game.send_signal(signal.SIGTERM)
status = game.wait()
print(f"{label:<44} {100 * (c1 - c0) / (w1 - w0):6.2f} % of one core over {w1 - w0:.0f} s"
      f"  (exit {status})")
EOF
}

echo "whiskerhouse CPU, software renderer under Xvfb, ${SECONDS_PER_CASE} s each"
# The splash and title take about 6 s; what follows holds still.
measure "still screen, 405x720" 8
measure "still screen, 1080x1920" 8 --window 1080x1920
measure "drawing every tick, 405x720, from start" 0 --draw-every-tick
measure "drawing every tick, 1080x1920, from start" 0 --draw-every-tick --window 1080x1920
