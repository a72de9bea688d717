#!/usr/bin/env bash
# The fuzz campaign: builds the libFuzzer targets in build-fuzz, runs one target for a given
# number of executions over several workers, then minimises what it found into
# tests/fuzz/corpus/<target>/ (with --keep, through minimise.sh). Prints the exact number of executions.
#
#   tools/fuzz/campaign.sh TARGET EXECUTIONS [WORKERS] [--keep] [-- libFuzzer flags…]
#   tools/fuzz/campaign.sh value_text 10000000 8 --keep
#
# Work (logs, the growing corpus, crash inputs) goes to $WH_FUZZ_WORK (default
# /tmp/wh-fuzz-campaign/TARGET). A crash input is left in its artifacts/ folder; keep it as a
# reproducer in tests/fuzz/repro/TARGET/ once the fault is mended.
set -euo pipefail
# All in one function: bash reads a script as it runs, so an edit during a long run is safe.
main() {
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
target="$1"
runs="$2"
workers="${3:-$(nproc)}"
shift $(( $# >= 3 ? 3 : 2 ))
keep=0
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --keep) keep=1 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

"$ROOT/tools/fuzz/build.sh" >/dev/null
bin="$ROOT/build-fuzz/tests/fuzz/fuzz_$target"
work="${WH_FUZZ_WORK:-/tmp/wh-fuzz-campaign}/$target"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/logs" "$work/artifacts"
# The tree moves under a long run (others edit the scenes): the script target plays a copy.
cp -r "$ROOT/assets" "$work/assets"
export WH_FUZZ_ASSETS="$work/assets"
[ -d "$ROOT/tests/fuzz/corpus/$target" ] && cp "$ROOT/tests/fuzz/corpus/$target"/* "$work/corpus/" 2>/dev/null || true
[ -d "$work/../seeds/$target" ] && cp "$work/../seeds/$target"/* "$work/corpus/" 2>/dev/null || true

flags=(-max_len="$("$ROOT/tools/fuzz/max_len.sh" "$target")" -print_final_stats=1
  -artifact_prefix="$work/artifacts/" -timeout=20 -rss_limit_mb=4096)
[ -f "$ROOT/tests/fuzz/dict/$target.dict" ] && flags+=(-dict="$ROOT/tests/fuzz/dict/$target.dict")
per=$(( (runs + workers - 1) / workers ))
start=$(date +%s)
(cd "$work/logs" && "$bin" "${flags[@]}" "${extra[@]}" -runs="$per" -jobs="$workers" \
  -workers="$workers" "$work/corpus" >/dev/null 2>&1) || true
secs=$(( $(date +%s) - start ))

total=0
for log in "$work/logs"/fuzz-*.log; do
  n=$(grep -ho 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  total=$(( total + ${n:-0} ))
done
crashes=$(ls "$work/artifacts" | wc -l)
echo "$target: $total executions in ${secs}s on $workers workers, $crashes crash inputs" \
  "(corpus $(ls "$work/corpus" | wc -l) inputs before minimising)"
if [ "$crashes" -gt 0 ]; then
  ls "$work/artifacts"
  grep -h -A3 -E "^(fault|==[0-9]+==ERROR|.*runtime error)" "$work/logs"/fuzz-*.log | head -40
fi

if [ "$keep" = 1 ]; then "$ROOT/tools/fuzz/minimise.sh" "$target" "$work/corpus"; fi
}
main "$@"
