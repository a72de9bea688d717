"""Small synthesis kit shared by the sound and music generators.

Everything works on float numpy arrays at SR. Filters are done in the frequency domain
(zero phase, no per-sample Python loops), so a whole effect or a bar of music renders in
milliseconds and the output never depends on anything but the seeds.
"""

import os
import subprocess

import numpy as np

SR = 44100
NYQ = SR / 2
# Partials above this are dropped: they only add hash on phone speakers and risk aliasing.
PARTIAL_LIMIT = 14000.0


def samples(seconds):
    return int(round(seconds * SR))


def timeline(seconds):
    return np.arange(samples(seconds)) / SR


def db(x):
    return 20 * np.log10(max(float(x), 1e-12))


def undb(d):
    return 10 ** (d / 20)


# --- Curves and envelopes -------------------------------------------------------------


def curve(n, points, smooth=True):
    """n samples through (seconds, value) keyframes; cosine-eased between them so pitch
    glides and formant moves have no corners."""
    t = np.arange(n) / SR
    ts = np.array([p[0] for p in points], dtype=float)
    vs = np.array([p[1] for p in points], dtype=float)
    if not smooth:
        return np.interp(t, ts, vs)
    idx = np.clip(np.searchsorted(ts, t, side="right") - 1, 0, len(ts) - 2)
    t0, t1 = ts[idx], ts[idx + 1]
    frac = np.clip((t - t0) / np.maximum(t1 - t0, 1e-9), 0, 1)
    ease = 0.5 - 0.5 * np.cos(np.pi * frac)
    return vs[idx] + (vs[idx + 1] - vs[idx]) * ease


def decay(n, seconds, attack=0.002):
    """Percussive envelope: short raised-cosine attack, exponential fall (-60 dB at
    `seconds`)."""
    t = np.arange(n) / SR
    env = np.exp(-6.9 * t / max(seconds, 1e-4))
    a = samples(attack)
    if a > 0:
        env[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    return env


def adsr(n, attack, decay_s, sustain, release):
    """Held-note envelope that fits n samples; the release ends exactly at n."""
    a, d, r = samples(attack), samples(decay_s), samples(release)
    env = np.full(n, float(sustain))
    a = min(a, n)
    env[:a] = 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / max(a, 1))
    d_end = min(a + d, n)
    if d_end > a:
        k = np.arange(d_end - a) / max(d, 1)
        env[a:d_end] = sustain + (1 - sustain) * (0.5 + 0.5 * np.cos(np.pi * k))
    r = min(r, n)
    if r > 0:
        env[n - r:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(r) / r)
    return env


def fade(x, fade_in=0.003, fade_out=0.02):
    """Raised-cosine edges so a file never starts or stops on a step."""
    x = x.copy()
    a, b = samples(fade_in), samples(fade_out)
    if a:
        x[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    if b:
        x[-b:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(b) / b)
    return x


def place(length_s, *parts):
    """Mix (start_seconds, signal) parts into one buffer of length_s."""
    out = np.zeros(samples(length_s))
    for start, sig in parts:
        i = samples(start)
        j = min(len(out), i + len(sig))
        if j > i:
            out[i:j] += sig[: j - i]
    return out


# --- Oscillators ------------------------------------------------------------------------


def phase_of(freq):
    """Running phase (radians) of a per-sample frequency curve."""
    return 2 * np.pi * np.cumsum(freq) / SR


def sine(freq, n=None, phase0=0.0):
    if np.isscalar(freq):
        return np.sin(2 * np.pi * freq * np.arange(n) / SR + phase0)
    return np.sin(phase_of(freq) + phase0)


def modes(n, partials):
    """Modal synthesis: a sum of damped sines, (freq, gain, decay_seconds) each. Good for
    anything struck: wood, plastic, metal, bells, tines."""
    t = np.arange(n) / SR
    out = np.zeros(n)
    for f, g, d in partials:
        if f >= PARTIAL_LIMIT:
            continue
        out += g * np.sin(2 * np.pi * f * t) * np.exp(-6.9 * t / d)
    # A 1 ms ramp keeps the strike soft rather than a digital step.
    return out * decay(n, 1e9, attack=0.001)


def resonance(f, fc, bw):
    """Magnitude of a resonant peak at fc with bandwidth bw (Hz); works on arrays."""
    return 1.0 / np.sqrt(1.0 + ((f - fc) / (bw / 2)) ** 2)


def formant(f, fc, bw):
    """A sharper peak (two resonances in series) for vowel-like formants: it has to stand
    well clear of its neighbours for a mouth shape to be heard."""
    return 1.0 / (1.0 + ((f - fc) / (bw / 2)) ** 2)


def harmonic_voice(f0, formants, n_harm=40, tilt=1.0, limit=PARTIAL_LIMIT):
    """Voiced sound: harmonics of the per-sample pitch f0, each weighted by the formant
    filter at its own instantaneous frequency. formants: list of (fc_curve, bw, gain).
    Because every harmonic is weighted where it is, moving formants and pitch glides never
    alias and need no time-varying filter."""
    ph = phase_of(f0)
    out = np.zeros(len(f0))
    for k in range(1, n_harm + 1):
        fk = k * f0
        if np.min(fk) >= limit:
            break
        w = np.zeros(len(f0))
        for fc, bw, g in formants:
            w += g * formant(fk, fc, bw)
        # Source roll-off, and a soft fade as a harmonic nears the limit.
        w *= k ** -tilt * np.clip((limit - fk) / 2000.0, 0, 1)
        out += w * np.sin(k * ph)
    return out


# --- Noise and spectral shaping ---------------------------------------------------------


def rng(seed):
    return np.random.default_rng(seed)


def shaped_noise(n, mask, seed, frame=1024):
    """Noise whose spectrum follows mask(t_seconds, freqs) -> gains, frame by frame
    (overlap-added Hann frames, so the shape can sweep smoothly in time)."""
    r = rng(seed)
    hop = frame // 4
    win = np.hanning(frame)
    freqs = np.fft.rfftfreq(frame, 1 / SR)
    out = np.zeros(n + frame)
    for start in range(-frame // 2, n, hop):
        centre = (start + frame / 2) / SR
        g = mask(max(centre, 0.0), freqs)
        spectrum = (r.standard_normal(len(freqs)) + 1j * r.standard_normal(len(freqs))) * g
        spectrum[0] = 0
        seg = np.fft.irfft(spectrum, frame) * win
        a = max(start, 0)
        out[a:start + frame] += seg[a - start:]
    out = out[:n]
    peak = np.max(np.abs(out))
    return out / peak if peak > 0 else out


def band(f, lo, hi, slope=2.0):
    """Soft band-pass gain: flat between lo and hi, `slope`-order roll-off outside."""
    f = np.maximum(f, 1.0)
    g = 1.0 / np.sqrt(1 + (lo / f) ** (2 * slope))
    return g / np.sqrt(1 + (f / hi) ** (2 * slope))


def fft_filter(x, gain):
    """Zero-phase filter of a whole signal: gain(freqs) -> magnitude. Padded so the ends
    don't wrap into each other."""
    n = len(x)
    m = 1 << int(np.ceil(np.log2(n + SR // 4)))
    spectrum = np.fft.rfft(x, m)
    spectrum *= gain(np.fft.rfftfreq(m, 1 / SR))
    return np.fft.irfft(spectrum, m)[:n]


def lowpass(x, fc, order=2):
    return fft_filter(x, lambda f: 1 / np.sqrt(1 + (f / fc) ** (2 * order)))


def highpass(x, fc, order=2):
    return fft_filter(x, lambda f: 1 / np.sqrt(1 + (fc / np.maximum(f, 1e-3)) ** (2 * order)))


def bandpass(x, lo, hi, order=2):
    return fft_filter(x, lambda f: band(f, lo, hi, order))


# --- Loudness -----------------------------------------------------------------------------


def k_weight(f):
    """Loudness weighting after ITU-R BS.1770: low cut near 40 Hz and a +4 dB shelf above
    about 1.7 kHz, where the ear (and a phone speaker) is most sensitive."""
    f = np.maximum(f, 1e-3)
    low = 1 / np.sqrt(1 + (40.0 / f) ** 4)
    shelf = 1 + (undb(4.0) - 1) / (1 + (1700.0 / f) ** 2)
    return low * shelf


def momentary_loudness(x, window=0.1):
    """Loudest 100 ms of the K-weighted signal, in dB (RMS). Short sounds are judged on
    their loudest moment: that is what startles."""
    w = fft_filter(x, k_weight)
    k = max(1, min(samples(window), len(w)))
    c = np.concatenate([[0.0], np.cumsum(w * w)])
    ms = (c[k:] - c[:-k]) / k
    return db(np.sqrt(np.max(ms)))


# --- Instruments shared by effects and music --------------------------------------------


def music_box(freq, seconds, velocity=1.0):
    """A plucked comb tine: strong fundamental, a quieter octave, and the inharmonic
    'ting' partials that fade within a few tenths of a second."""
    n = samples(seconds)
    ring = 1.6 * (880.0 / freq) ** 0.35
    partials = [
        (freq, 1.0, ring),
        (freq * 2.0, 0.22, ring * 0.45),
        (freq * 3.01, 0.05, ring * 0.25),
        (freq * 5.43, 0.07 * velocity, 0.12),
        (freq * 8.9, 0.025 * velocity, 0.06),
    ]
    return velocity * modes(n, partials)


def bell(freq, seconds, velocity=1.0):
    """Small hand bell: the hum/strike/tierce partial family, short-lived highs."""
    n = samples(seconds)
    partials = [
        (freq, 1.0, seconds * 0.9),
        (freq * 2.0, 0.35, seconds * 0.5),
        (freq * 2.41, 0.25, seconds * 0.4),
        (freq * 3.0, 0.12, seconds * 0.3),
        (freq * 4.17, 0.06, seconds * 0.15),
    ]
    return velocity * modes(n, partials)


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# --- Writing ----------------------------------------------------------------------------


def run_sox(args, data=None):
    """sox with repeatable randomness (-R) so every run writes identical bytes."""
    res = subprocess.run(["sox", "-R", "-V1"] + args, input=data, capture_output=True)
    if res.returncode != 0:
        raise RuntimeError("sox failed: " + res.stderr.decode(errors="replace"))
    return res.stdout


def raw_args(channels=1):
    return ["-t", "f32", "-r", str(SR), "-c", str(channels)]


def write_ogg(path, x, quality=5):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = np.asarray(x, dtype="<f4").tobytes()
    run_sox(raw_args(1) + ["-", "-t", "ogg", "-C", str(quality), path], data)
