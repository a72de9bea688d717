#!/usr/bin/env bash
# Start-up of whiskerhouse-script as a whole process: a script of `start` then the end of
# input, run many times, beside a bare C++ program (main returning at once, linked with the
# C++ library like the driver) started the same way in the same run, which is the floor any
# program pays to be spawned and loaded. Runs alternate between the programs so that noise
# on the machine falls on all of them alike. Prints the median and p90 wall time of each.
# Usage: bench/script_startup.sh [RUNS] [DRIVER...]
#   RUNS defaults to 300; DRIVER defaults to build/src/whiskerhouse-script (give several,
#   e.g. an older copy beside a newer one, to compare them in one run). Needs python3 and c++.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-300}"
shift || true
DRIVERS=("$@")
[ ${#DRIVERS[@]} -gt 0 ] || DRIVERS=("$ROOT/build/src/whiskerhouse-script")
for d in "${DRIVERS[@]}"; do [ -x "$d" ] || { echo "no driver at $d" >&2; exit 1; }; done

WORK="$(mktemp -d /tmp/wh-startup-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
printf '#include <cstdio>\nint main() { std::fputs("", stdout); }\n' >"$WORK/bare.cpp"
c++ -O2 -o "$WORK/bare" "$WORK/bare.cpp" -Wl,--push-state,--no-as-needed -lstdc++ -Wl,--pop-state
printf 'start\n' >"$WORK/start.script"

python3 - "$RUNS" "$WORK" "${DRIVERS[@]}" <<'PY'
import os, statistics, subprocess, sys, time
runs, work, drivers = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
script = os.path.join(work, "start.script")
cases = [("bare C++ program", [os.path.join(work, "bare")])]
cases += [(d, [d, script]) for d in drivers]
null = subprocess.DEVNULL

def once(cmd):
    t0 = time.perf_counter()
    status = subprocess.run(cmd, stdin=null, stdout=null, stderr=subprocess.PIPE).returncode
    t1 = time.perf_counter()
    if status != 0:
        sys.exit(f"{cmd[0]} exited {status}")
    return (t1 - t0) * 1000

for _, cmd in cases:  # warm the page cache first
    for _ in range(3):
        once(cmd)
times = {label: [] for label, _ in cases}
for _ in range(runs):
    for label, cmd in cases:
        times[label].append(once(cmd))

def p90(xs):
    return sorted(xs)[min(len(xs) - 1, int(round(0.9 * (len(xs) - 1))))]

print(f"start-up, `start` then end of input, {runs} runs each, wall ms (alternating)")
print(f"{'program':<60} {'median':>8} {'p90':>8}")
for label, _ in cases:
    xs = times[label]
    print(f"{label:<60} {statistics.median(xs):8.2f} {p90(xs):8.2f}")
PY
