# Sourced first by every desktop test: its three arguments (the game, the script driver, a
# work dir made afresh) as GAME, SCRIPT and WORK.
set -uo pipefail
GAME="$1"
SCRIPT="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
