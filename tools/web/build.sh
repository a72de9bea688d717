#!/usr/bin/env bash
# Builds the browser version into build-web/site (plain static files). Needs emscripten;
# ./play --web and ./test install it. WH_WEB_BUILD=DIR builds in another folder (DIR/site).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WEB_BUILD="${WH_WEB_BUILD:-$ROOT/build-web}"
# Debian's emscripten runs its JS optimiser on Debian's acorn, which lives here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if [ ! -f "$WEB_BUILD/build.ninja" ]; then
  emcmake cmake -S "$ROOT" -B "$WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$WEB_BUILD" -j "$(nproc 2>/dev/null || echo 2)"
