#!/usr/bin/env bash
# The simulated year: random play over DAYS simulated days (default 365) for each seed, in
# the sanitizer build (build-asan), all seeds at once. Each run's figures, its trace (a script
# that replays it: whiskerhouse-script --data-dir DIR --seed S trace-S.script) and any fault
# go to $WH_YEAR_WORK (default /tmp/wh-year-campaign).
#   tools/year/campaign.sh [DAYS] [SEED…]
#   tools/year/campaign.sh 365 1 2 3
set -euo pipefail
main() {
  local ROOT days work pids=() status=0 s
  ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  days="${1:-365}"
  shift || true
  [ $# -gt 0 ] || set -- 1
  work="${WH_YEAR_WORK:-/tmp/wh-year-campaign}"
  if [ ! -f "$ROOT/build-asan/build.ninja" ]; then
    cmake -S "$ROOT" -B "$ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DWH_SANITIZE=ON -DWH_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$ROOT/build-asan" -j "$(nproc)" --target wh_tests >/dev/null
  rm -rf "$work"
  mkdir -p "$work"
  # The tree moves under a long run (others edit the scenes): play a copy of the assets.
  cp -r "$ROOT/assets" "$work/assets"
  for s in "$@"; do
    (cd "$work" && /usr/bin/time -f "seed $s: %e s, peak %M KB" env WH_YEAR_DAYS="$days" \
      WH_YEAR_SEED="$s" WH_YEAR_TRACE="$work/trace-$s.script" WH_YEAR_ASSETS="$work/assets" \
      UBSAN_OPTIONS=print_stacktrace=1 \
      "$ROOT/build-asan/tests/wh_tests" --gtest_filter='SimulatedYear.*' >"$work/seed-$s.log" 2>&1) &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  for s in "$@"; do
    grep -h "^\[ year" "$work/seed-$s.log" || true
    grep -h -A12 "Failure\|ERROR: AddressSanitizer\|runtime error" "$work/seed-$s.log" | head -30 || true
    tail -1 "$work/seed-$s.log"
  done
  return "$status"
}
main "$@"
