#!/usr/bin/env bash
# CI's fuzz run: every target for SECONDS (default 60) from the kept corpus and reproducers,
# as many at once as there are cores. New inputs go to a scratch folder, not the tree; a crash
# fails the run and its input is printed.
#   tools/fuzz/ci.sh [SECONDS]
set -euo pipefail
main() {
  local ROOT seconds jobs work status t
  ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  seconds="${1:-60}"
  jobs="$(nproc 2>/dev/null || echo 2)"
  "$ROOT/tools/fuzz/build.sh" >/dev/null
  work="$(mktemp -d)"
  trap "rm -rf '$work'" EXIT

  run_one() {
    local t="$1" dirs=()
    mkdir -p "$work/$t/new" "$work/$t/artifacts"
    for kind in corpus repro; do
      [ -d "$ROOT/tests/fuzz/$kind/$t" ] && dirs+=("$ROOT/tests/fuzz/$kind/$t")
    done
    local flags=(-max_total_time="$seconds" -max_len="$("$ROOT/tools/fuzz/max_len.sh" "$t")"
      -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$t/artifacts/")
    [ -f "$ROOT/tests/fuzz/dict/$t.dict" ] && flags+=(-dict="$ROOT/tests/fuzz/dict/$t.dict")
    if "$ROOT/build-fuzz/tests/fuzz/fuzz_$t" "${flags[@]}" "$work/$t/new" "${dirs[@]}" \
      >"$work/$t/log" 2>&1; then
      echo "fuzz $t: $(grep -o 'number_of_executed_units: *[0-9]*' "$work/$t/log" |
        grep -o '[0-9]*$') executions in ${seconds}s, no fault"
    else
      echo "fuzz $t: FAULT"
      grep -E -A30 "^(fault|==[0-9]+==ERROR|.*runtime error)" "$work/$t/log" | head -60
      for a in "$work/$t/artifacts"/*; do
        [ -f "$a" ] && { echo "input $(basename "$a"):"; od -c "$a" | head -40; }
      done
      return 1
    fi
  }

  status=0
  local running=0 pids=()
  for t in value_text store_rows scene_data script save_text; do
    run_one "$t" &
    pids+=($!)
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait "${pids[0]}" || status=1
      pids=("${pids[@]:1}")
      running=$((running - 1))
    fi
  done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  return "$status"
}
main "$@"
