#!/usr/bin/env bash
# Configures and builds the libFuzzer targets with clang in build-fuzz (game libraries and the
# targets only: no shell, tests or benchmarks).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build-fuzz"
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWH_FUZZ=ON -DWH_BUILD_TESTS=OFF -DWH_BUILD_BENCH=OFF -DWH_BUILD_DESKTOP=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc 2>/dev/null || echo 2)" --target fuzzers
