#!/usr/bin/env python3
"""Listens to assets/music/bgm1.mp3 by numbers: decodes it as the desktop game does (with
libmpg123, which honours lame's gapless tag) and prints its decoded length, its level
(K-weighted RMS and peak) section by section, and how the last 50 ms join the first.

    python3 tools/music/check_music.py        # exits 1 if the length or the seam is off

Needs numpy and libmpg123 (Debian: libmpg123-0, which SDL_mixer already pulls in).
"""

import ctypes
import ctypes.util
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of __pycache__
import make_music as mm  # noqa: E402  (also re-runs itself under the system python if needed)
from make_music import BAR, SECTIONS, SR, dsp, np, samples  # noqa: E402


def decode(path):
    """The file's samples as libmpg123 gives them: float, (2, n)."""
    name = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
    lib = ctypes.CDLL(name)
    lib.mpg123_new.restype = ctypes.c_void_p
    lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                                ctypes.POINTER(ctypes.c_size_t)]
    lib.mpg123_getformat.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_long),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_close.argtypes = [ctypes.c_void_p]
    lib.mpg123_delete.argtypes = [ctypes.c_void_p]
    lib.mpg123_init()
    err = ctypes.c_int(0)
    h = lib.mpg123_new(None, ctypes.byref(err))
    if not h or lib.mpg123_open(h, path.encode()) != 0:
        raise RuntimeError("libmpg123 cannot open " + path)
    rate, channels, enc = ctypes.c_long(), ctypes.c_int(), ctypes.c_int()
    lib.mpg123_getformat(h, ctypes.byref(rate), ctypes.byref(channels), ctypes.byref(enc))
    assert rate.value == SR and channels.value == 2 and enc.value == 0xD0, \
        "expected 44.1 kHz stereo signed 16-bit from libmpg123"
    chunks, buf, done = [], ctypes.create_string_buffer(1 << 16), ctypes.c_size_t()
    while True:
        res = lib.mpg123_read(h, buf, len(buf), ctypes.byref(done))
        chunks.append(buf.raw[: done.value])
        if res != 0:  # MPG123_OK is 0; MPG123_DONE (-12) at the end
            break
    lib.mpg123_close(h)
    lib.mpg123_delete(h)
    pcm = np.frombuffer(b"".join(chunks), dtype="<i2").reshape(-1, 2).T
    return pcm.astype(float) / 32768.0


def k_rms_db(x):
    return dsp.db(np.sqrt(np.mean([np.mean(dsp.fft_filter(ch, dsp.k_weight) ** 2) for ch in x])))


def window_rms(mono, at, k, count):
    """RMS (dB) of `count` windows of k samples before `at` and `count` after it."""
    return [dsp.db(np.sqrt(np.mean(mono[at + i * k:at + (i + 1) * k] ** 2)))
            for i in range(-count, count)]


def seam(x, window=0.005, span=0.05):
    """Across the loop point: the step between the last and the first sample against the
    largest step inside the 50 ms either side; the 5 ms RMS on both sides, and its rise
    across the seam beside the largest rise across any bar line inside the loop."""
    k, m = samples(window), samples(span)
    joined = np.concatenate([x[:, -m:], x[:, :m]], axis=1)  # the end, then the start
    steps = np.abs(np.diff(joined, axis=1))
    at = steps[:, m - 1].max()
    inside = np.delete(steps, m - 1, axis=1).max()
    count = m // k
    rms = window_rms(joined.mean(axis=0), m, k, count)
    mono = x.mean(axis=0)
    rises = [np.diff(window_rms(mono, bar * samples(BAR), k, 1))[0]
             for bar in range(1, len(SECTIONS))]
    return at, inside, rms, rms[count] - rms[count - 1], max(rises)


def main():
    x = decode(mm.OUT)
    bars = len(SECTIONS)
    want = bars * samples(BAR)
    print("bgm1.mp3: %d bytes, %d samples decoded (%d bars: %d), %.2f s" % (
        os.path.getsize(mm.OUT), x.shape[1], bars, want, x.shape[1] / SR))
    print("whole loop: K-weighted RMS %.1f dB, peak %.1f dBFS" % (
        k_rms_db(x), dsp.db(np.max(np.abs(x)))))
    start = 0
    for i in range(1, bars + 1):
        if i == bars or SECTIONS[i] != SECTIONS[start]:
            a, b = start * samples(BAR), i * samples(BAR)
            part = x[:, a:b]
            print("  bars %2d-%2d %-4s K-weighted RMS %6.1f dB  peak %5.1f dBFS" % (
                start + 1, i, SECTIONS[start], k_rms_db(part), dsp.db(np.max(np.abs(part)))))
            start = i
    at, inside, rms, rise, bar_rise = seam(x)
    print("seam: step across it %.4f, largest step within 50 ms either side %.4f" % (at, inside))
    half = len(rms) // 2
    print("  5 ms RMS (dB), last 50 ms | first 50 ms:")
    print("  " + " ".join("%.1f" % r for r in rms[:half]) + " | " +
          " ".join("%.1f" % r for r in rms[half:]))
    print("  rise across the seam %.1f dB; largest across a bar line inside %.1f dB" % (
        rise, bar_rise))
    ok = x.shape[1] == want and at <= inside and rise <= bar_rise
    print("ok" if ok else "FAIL")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
