#!/usr/bin/env bash
# Keeps the smallest set of a target's inputs that covers the same code (edges, not hit
# counts, so the kept corpus stays a few hundred files) in tests/fuzz/corpus/TARGET/.
#   tools/fuzz/minimise.sh TARGET DIR…
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
target="$1"
shift
bin="$ROOT/build-fuzz/tests/fuzz/fuzz_$target"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$bin" -set_cover_merge=1 -use_counters=0 -max_len="$("$ROOT/tools/fuzz/max_len.sh" "$target")" \
  "$out" "$@" >/dev/null 2>&1
rm -rf "$ROOT/tests/fuzz/corpus/$target"
mkdir -p "$ROOT/tests/fuzz/corpus/$target"
cp "$out"/* "$ROOT/tests/fuzz/corpus/$target/"
echo "$target: kept $(ls "$out" | wc -l) inputs ($(du -sh --apparent-size "$out" | cut -f1))" \
  "in tests/fuzz/corpus/$target"
