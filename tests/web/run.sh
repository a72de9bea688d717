#!/usr/bin/env bash
# The browser version in headless Chromium: run.sh SITE_DIR WORK_DIR (CTest calls it).
# Needs node, npm, python3 and Debian's chromium; fetches playwright-core (and lighthouse, for
# pwa.sh) once, as the lock file pins them.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 SITE_DIR WORK_DIR" >&2
  exit 2
fi
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/npm.sh"
ensure_npm_packages "$HERE"
exec node "$HERE/run.mjs" "$1" "$2"
