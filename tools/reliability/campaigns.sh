#!/usr/bin/env bash
# The long reliability campaigns against the save, one after the other:
#   kill     500 SIGKILLs of random play on a SQLite save (KILLS=…), then 100 of the desktop
#            game playing by itself on SDL's offscreen driver (DESKTOP_KILLS=…)
#   damaged  the damaged-save corpus with every key alone too, 2,000 inputs a case (SEEDS=…),
#            under ASan/UBSan when the tree offers WH_SANITIZE, else in the plain build
#   disk     full disk and read-only folder, during play and at the start (ROUNDS=…; root)
# Usage: tools/reliability/campaigns.sh [kill] [damaged] [disk]   (no argument: all three)
# Builds in build-rel (and build-rel-asan); results go to build-rel/campaigns/<time>.log.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$ROOT/tools/common.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
JOBS="$(nproc 2>/dev/null || echo 2)"
KILLS="${KILLS:-500}"
DESKTOP_KILLS="${DESKTOP_KILLS:-100}"
SEEDS="${SEEDS:-1}"
ROUNDS="${ROUNDS:-20}"
SEED="${SEED:-$(date +%s)}"
WHAT=("$@")
[ ${#WHAT[@]} -eq 0 ] && WHAT=(kill damaged disk)

build() {  # build DIR [cmake options]
  local dir="$1"
  shift
  [ -f "$dir/build.ninja" ] || cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWH_BUILD_TESTS=ON -DWH_BUILD_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target whiskerhouse-reliability >/dev/null
}

build "$ROOT/build-rel"
TOOL="$ROOT/build-rel/tools/reliability/whiskerhouse-reliability"
DESKTOP="$ROOT/build-rel/src/whiskerhouse"
cmake --build "$ROOT/build-rel" -j "$JOBS" --target whiskerhouse >/dev/null
DAMAGED_TOOL="$TOOL"
if grep -q WH_SANITIZE "$ROOT/CMakeLists.txt"; then
  build "$ROOT/build-rel-asan" -DWH_SANITIZE=ON
  DAMAGED_TOOL="$ROOT/build-rel-asan/tools/reliability/whiskerhouse-reliability"
fi
# A memory file system for the damaged saves when there is one: the game is under test there,
# not the disk.
WORK=/tmp
[ -w /dev/shm ] && WORK=/dev/shm

mkdir -p "$ROOT/build-rel/campaigns"
LOG="$ROOT/build-rel/campaigns/$(date +%Y%m%d-%H%M%S).log"
echo "campaigns ${WHAT[*]}, seed $SEED; log $LOG"
status=0
for w in "${WHAT[@]}"; do
  case "$w" in
    kill)
      "$TOOL" kill --kills "$KILLS" --seed "$SEED" | tee -a "$LOG" || status=1
      "$TOOL" kill --kills "$DESKTOP_KILLS" --seed "$SEED" --desktop "$DESKTOP" | tee -a "$LOG" \
        || status=1 ;;
    damaged) "$DAMAGED_TOOL" damaged --every-key --seeds "$SEEDS" --jobs "$JOBS" --work "$WORK" \
      | tee -a "$LOG" || status=1 ;;
    disk) "$TOOL" disk --rounds "$ROUNDS" --seed "$SEED" | tee -a "$LOG" | tail -n 5 || status=1 ;;
    *) echo "unknown campaign $w (kill, damaged, disk)"; exit 2 ;;
  esac
done
exit $status
