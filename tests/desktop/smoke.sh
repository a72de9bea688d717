#!/usr/bin/env bash
# The real desktop game on SDL's offscreen driver: it starts, draws the first splash, leaves in
# order on SIGTERM with its save in the per-user data folder; and with no display at all it
# says so and exits 1.
# Arguments: path of whiskerhouse, path of whiskerhouse-script (unused), a work dir.
source "$(dirname "${BASH_SOURCE[0]}")/lib/start.bash"
fail() {
  echo "FAIL: $*"
  [ -f "$WORK/stderr" ] && sed 's/^/  stderr: /' "$WORK/stderr"
  exit 1
}

# No real save is touched: the data folder lives in the work dir.
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/data"
mkdir -p "$HOME"

# --- starts, draws, leaves in order on SIGTERM
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$GAME" --shot-after 1000 "$WORK/splash.png" 2>"$WORK/stderr" &
pid=$!
for _ in $(seq 100); do
  [ -s "$WORK/splash.png" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$WORK/splash.png" ] || { kill -9 "$pid" 2>/dev/null; fail "no shot after 10 s"; }
sleep 0.3
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM, wanted 0"
# Art the scenes name and the renderer could not draw is a fault, not a log line.
! grep -q "not drawn" "$WORK/stderr" || fail "the renderer left something out"

python3 - "$WORK/splash.png" <<'EOF' || fail "the shot is not a picture of the splash"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, width, height, depth, kind = 8, b"", 0, 0, 0, 0
while pos < len(data):
    length, tag = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if tag == b"IHDR":
        width, height, depth, kind = struct.unpack(">IIBB", body[:10])
    elif tag == b"IDAT":
        idat += body
    pos += 12 + length
assert depth == 8 and kind in (2, 6), f"unexpected PNG kind {depth}/{kind}"
bpp = 3 if kind == 2 else 4
raw = zlib.decompress(idat)
stride = width * bpp
colours, prev, i = set(), bytearray(stride), 0
for _ in range(height):
    f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b, c = prev[x], prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    colours.update(bytes(line[x:x + 3]) for x in range(0, stride, bpp * 8))
    prev = line
assert (width, height) == (405, 720), f"size {width}x{height}, wanted the 405x720 window"
assert len(colours) > 1, "a single colour: nothing was drawn"
EOF

[ -f "$XDG_DATA_HOME/whiskerhouse/save.db" ] || fail "no save database in $XDG_DATA_HOME/whiskerhouse"
mode=$(stat -c %a "$XDG_DATA_HOME/whiskerhouse")
[ "$mode" = 700 ] || fail "the save folder is mode $mode, wanted 700"

# --- no display: one clear line, exit 1; asked for X11, or left to choose (when it must not
# settle for a driver with no window)
for driver in x11 ""; do
  if [ -n "$driver" ]; then choose=(SDL_VIDEODRIVER="$driver"); else choose=(-u SDL_VIDEODRIVER); fi
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "${choose[@]}" \
    "$GAME" --quit-after 3000 2>"$WORK/stderr" || status=$?
  [ "$status" -eq 1 ] || fail "exit status $status with no display (driver '$driver'), wanted 1"
  grep -q "^no display: " "$WORK/stderr" || fail "no \"no display:\" line on stderr"
done

echo "smoke: 3 passed, 0 failed"
