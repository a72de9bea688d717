#!/usr/bin/env bash
# Prints length, peak, RMS and DC for every effect and the music, and draws spectrograms
# into the folder given (default /tmp/whisker-spectrograms) for a look at clicks and hash.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OUT="${1:-/tmp/whisker-spectrograms}"
mkdir -p "$OUT"
printf '%-14s %8s %8s %8s %10s %8s\n' file seconds "peak dB" "RMS dB" DC bytes
for f in "$ROOT"/assets/sounds/*.ogg "$ROOT"/assets/music/*.mp3; do
  [ -e "$f" ] || continue
  name="$(basename "$f")"
  stats="$(sox "$f" -n stats 2>&1)"
  pick() { awk -v k="$1" 'index($0, k) == 1 { print $(NF - ($2 + 0)) }' <<<"$stats" | head -1; }
  ch="$(soxi -c "$f")"
  # With two channels `stats` adds a Left and Right column: take the Overall one.
  col=0; [ "$ch" -eq 2 ] && col=2
  printf '%-14s %8s %8s %8s %10s %8s\n' "$name" "$(soxi -D "$f" | cut -c1-6)" \
    "$(pick 'Pk lev dB' $col)" "$(pick 'RMS lev dB' $col)" "$(pick 'DC offset' $col)" \
    "$(stat -c %s "$f")"
  case "$name" in
    *.mp3) sox "$f" -n trim 20 20 remix 1 spectrogram -x 1000 -y 400 -z 90 -t "$name 20-40 s" -o "$OUT/${name%.*}.png" ;;
    *) sox "$f" -n spectrogram -x 500 -y 250 -z 90 -t "$name" -o "$OUT/${name%.*}.png" ;;
  esac
done
echo "spectrograms in $OUT"
