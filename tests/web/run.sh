#!/usr/bin/env bash
# The browser version in headless Chromium: run.sh SITE_DIR WORK_DIR [TEST] (CTest calls it);
# TEST is run.mjs (the game in a phone's browser, the default) or pwa.mjs (the page as an
# installed, offline app, and a Lighthouse run).
# Needs node, npm, python3 and Debian's chromium; fetches playwright-core (and lighthouse, for
# pwa.mjs) once, as the lock file pins them.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 SITE_DIR WORK_DIR [run.mjs|pwa.mjs]" >&2
  exit 2
fi
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/npm.sh"
ensure_npm_packages "$HERE"
case "${3:-run.mjs}" in
  run.mjs | pwa.mjs) ;;
  *) echo "$0: no test ${3}" >&2; exit 2 ;;
esac
exec node "$HERE/${3:-run.mjs}" "$1" "$2"
