#!/usr/bin/env bash
# The music really sounds: on SDL's disk audio driver the mixed output of a few seconds of
# the desktop game is audible at the master volume 0.4, and silent when the player has
# switched the sound off (volume 0).
# Arguments: path of whiskerhouse, path of whiskerhouse-script, a work dir.
source "$(dirname "${BASH_SOURCE[0]}")/lib/start.bash"
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/data"
mkdir -p "$HOME"

# Plays the game for a few seconds with its output going to $1; prints the output's RMS
# (16-bit samples, the mixer's default format on this machine's byte order).
play_and_measure() {
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1" \
    "$GAME" --quit-after 4000 2>"$WORK/stderr" || { sed 's/^/  stderr: /' "$WORK/stderr"; return 1; }
  # What the renderer could not draw fails the run like a crash.
  if grep -q "not drawn" "$WORK/stderr"; then sed 's/^/  stderr: /' "$WORK/stderr"; return 1; fi
  python3 - "$1" <<'PY'
import array, math, sys
a = array.array("h")
data = open(sys.argv[1], "rb").read()
a.frombytes(data[: len(data) // 2 * 2])
print(f"{math.sqrt(sum(x * x for x in a) / max(1, len(a))):.1f} {len(a)}")
PY
}

on=$(play_and_measure "$WORK/on.raw") || { echo "FAIL: the game did not run"; exit 1; }
# The same save with the sound switched off, as the settings screen would leave it.
printf 'set soundd true\n' | "$SCRIPT" --data-dir "$WORK/data/whiskerhouse" >/dev/null ||
  { echo "FAIL: could not set soundd"; exit 1; }
off=$(play_and_measure "$WORK/off.raw") || { echo "FAIL: the game did not run"; exit 1; }

read -r on_rms on_n <<<"$on"
read -r off_rms off_n <<<"$off"
echo "sound on: rms $on_rms over $on_n samples; sound off: rms $off_rms over $off_n samples"
python3 -c "import sys; sys.exit(0 if $on_n > 10000 and $on_rms > 200 else 1)" ||
  { echo "FAIL: music at volume 0.4 is not audible"; exit 1; }
python3 -c "import sys; sys.exit(0 if $off_n > 10000 and $off_rms < 1 else 1)" ||
  { echo "FAIL: music at volume 0 is not silent"; exit 1; }
echo "ok"
