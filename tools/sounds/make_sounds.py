#!/usr/bin/env python3
"""Synthesises every sound effect into assets/sounds/<ClassName>.ogg.

    python3 tools/sounds/make_sounds.py            # all of them
    python3 tools/sounds/make_sounds.py cat1SE     # just some

Needs numpy (Debian: python3-numpy) and sox with Ogg support (sox, libsox-fmt-all).
Each sound has fixed seeds, so a run writes the same files every time.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
try:
    import numpy as np
except ImportError:  # a pyenv/venv python without Debian's numpy: use the system one
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("make_sounds: needs numpy (apt-get install python3-numpy)")

sys.dont_write_bytecode = True  # keep the tools folder free of __pycache__
sys.path.insert(0, HERE)
import dsp  # noqa: E402
from dsp import SR, band, curve, decay, modes, resonance, samples, shaped_noise  # noqa: E402

OUT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))

# Every effect's loudest 100 ms lands here (K-weighted RMS, dBFS) unless its peak would
# pass PEAK_DB first; TRIM nudges the few that should sit below the rest.
TARGET_LOUDNESS = -13.0
PEAK_DB = -3.0
LEAD_IN = 0.006


# --- Shared pieces ----------------------------------------------------------------------


def noise_burst(seconds, lo, hi, length, seed, slope=2.0):
    """Band-limited noise with a percussive fall of `length` seconds."""
    n = samples(seconds)
    return shaped_noise(n, lambda t, f: band(f, lo, hi, slope), seed) * decay(n, length, 0.001)


def cat_voice(seconds, f0_pts, f1_pts, f2_pts, amp_pts, seed, f3=4300.0, breath=0.06,
              vibrato=0.012):
    """A cat's vocalisation: a harmonic source gliding along f0_pts through two moving
    formants (mouth opening and closing: m-ee-a-ow) and a fixed third, plus a little
    breath shaped by the same formants."""
    n = samples(seconds)
    t = np.arange(n) / SR
    r = dsp.rng(seed)
    # Slow wobble and a light 6 Hz vibrato keep it alive rather than a synth glide.
    drift = curve(n, [(s, 1 + 0.01 * r.standard_normal()) for s in np.linspace(0, seconds, 6)])
    f0 = curve(n, f0_pts) * drift * (1 + vibrato * np.sin(2 * np.pi * 6.0 * t))
    f1, f2 = curve(n, f1_pts), curve(n, f2_pts)
    formants = [(f1, 420.0, 1.0), (f2, 650.0, 0.45), (np.full(n, f3), 1100.0, 0.16)]
    # A little weight on the lowest harmonic even when the mouth is closed: the nasal 'm'.
    formants.append((np.full(n, 350.0), 500.0, 0.25))
    voiced = dsp.harmonic_voice(f0, formants, n_harm=30, tilt=0.5)

    def breath_mask(sec, f):
        i = min(int(sec * SR), n - 1)
        shape = dsp.formant(f, f1[i], 600) + 0.5 * dsp.formant(f, f2[i], 900)
        return shape * band(f, 400, 7000)

    air = shaped_noise(n, breath_mask, seed + 1)
    voiced /= np.max(np.abs(voiced))
    return (voiced + breath * air) * curve(n, amp_pts)


def soft_tone(freq_pts, seconds, harmonics=9):
    """Mellow odd-harmonic tone (a rounded triangle wave) along a pitch curve."""
    n = samples(seconds)
    ph = dsp.phase_of(curve(n, freq_pts))
    out = np.zeros(n)
    for k in range(1, harmonics + 1, 2):
        out += np.sin(k * ph) / k**2.2
    return out


def impulse_train(freq, n):
    """One-sample pulses at the running rate `freq` (per-sample curve)."""
    cycles = np.floor(np.cumsum(freq) / SR)
    pulses = np.zeros(n)
    pulses[1:][np.diff(cycles) > 0] = 1.0
    return pulses


# --- The effects (one function each) ----------------------------------------------------


def boxSE():
    """Cat hops into a cardboard box: a soft low thump, the box walls, a papery brush."""
    n = samples(0.42)
    t = np.arange(n) / SR
    thump_f = 70 + 90 * np.exp(-t / 0.025)
    thump = np.sin(dsp.phase_of(thump_f)) * decay(n, 0.14, 0.003)
    walls = modes(n, [(235, 0.5, 0.16), (410, 0.35, 0.1), (720, 0.2, 0.06), (1130, 0.1, 0.04)])
    paper = noise_burst(0.42, 350, 2800, 0.09, seed=11)
    # The paws settling: a brush that swells in rather than a second hit.
    brush = shaped_noise(samples(0.2), lambda s, f: band(f, 900, 4500), seed=12)
    brush *= curve(len(brush), [(0, 0), (0.03, 1), (0.2, 0)])
    settle = dsp.place(0.42, (0.1, 0.2 * brush))
    return dsp.lowpass(1.0 * thump + 0.7 * walls + 0.45 * paper + settle, 6000)


def keriSE():
    """Cat bats a toy: a light rubbery bonk, pitch dropping as it is struck."""
    n = samples(0.3)
    t = np.arange(n) / SR
    f = 430 * (1 + 0.45 * np.exp(-t / 0.012))
    body = np.sin(dsp.phase_of(f)) * decay(n, 0.2, 0.001)
    over = np.sin(dsp.phase_of(2.72 * f)) * decay(n, 0.06, 0.001)
    tick = noise_burst(0.3, 1200, 4000, 0.012, seed=21)
    return body + 0.25 * over + 0.12 * tick


def cat1SE():
    """A classic mid 'meow': rises, opens wide, falls away closing."""
    return cat_voice(
        0.66, seed=101,
        f0_pts=[(0, 520), (0.12, 640), (0.3, 710), (0.5, 580), (0.66, 470)],
        f1_pts=[(0, 480), (0.12, 900), (0.28, 1350), (0.5, 1000), (0.66, 620)],
        f2_pts=[(0, 1700), (0.2, 2300), (0.45, 1800), (0.66, 1250)],
        amp_pts=[(0, 0), (0.05, 0.55), (0.15, 1), (0.45, 0.85), (0.66, 0)])


def cat2SE():
    """A kitten's tiny high 'mew'."""
    return cat_voice(
        0.32, seed=102,
        f0_pts=[(0, 900), (0.08, 1080), (0.2, 1020), (0.32, 840)],
        f1_pts=[(0, 750), (0.1, 1500), (0.32, 950)],
        f2_pts=[(0, 2500), (0.12, 2900), (0.32, 2300)],
        amp_pts=[(0, 0), (0.04, 0.8), (0.1, 1), (0.22, 0.7), (0.32, 0)],
        f3=5000.0, breath=0.05)


def cat3SE():
    """A rolled greeting trill, 'mrrrp', climbing at the end."""
    n = samples(0.4)
    t = np.arange(n) / SR
    voice = cat_voice(
        0.4, seed=103,
        f0_pts=[(0, 410), (0.25, 540), (0.4, 650)],
        f1_pts=[(0, 550), (0.2, 800), (0.33, 1000), (0.4, 600)],
        f2_pts=[(0, 1550), (0.25, 1900), (0.4, 2100)],
        amp_pts=[(0, 0), (0.04, 0.9), (0.28, 1), (0.36, 0.6), (0.4, 0)],
        breath=0.1, vibrato=0.0)
    # The rolled 'rrr': a 27 Hz flutter of the voice that relaxes before the final 'p'.
    depth = curve(n, [(0, 0.75), (0.24, 0.75), (0.3, 0.0), (0.4, 0.0)])
    flutter = 1 - depth * (0.5 + 0.5 * np.cos(2 * np.pi * 27 * t))
    return voice * flutter


def cat4SE():
    """A big cat's low, drawn-out 'mrraaow'."""
    return cat_voice(
        0.9, seed=104,
        f0_pts=[(0, 330), (0.2, 420), (0.45, 480), (0.7, 400), (0.9, 300)],
        f1_pts=[(0, 450), (0.25, 1000), (0.5, 1150), (0.75, 750), (0.9, 480)],
        f2_pts=[(0, 1450), (0.3, 1900), (0.6, 1600), (0.9, 1000)],
        amp_pts=[(0, 0), (0.08, 0.6), (0.25, 1), (0.65, 0.9), (0.9, 0)],
        f3=3800.0, breath=0.08)


def cat5SE():
    """A questioning 'mew?' that dips, then lifts at the end."""
    return cat_voice(
        0.5, seed=105,
        f0_pts=[(0, 640), (0.15, 570), (0.35, 730), (0.5, 930)],
        f1_pts=[(0, 600), (0.15, 1150), (0.4, 1350), (0.5, 1100)],
        f2_pts=[(0, 2100), (0.25, 2400), (0.5, 2700)],
        amp_pts=[(0, 0), (0.05, 0.7), (0.2, 0.9), (0.4, 1), (0.5, 0)],
        f3=4600.0)


def swingSE():
    """Swing/hammock: a rope-and-wood creak (stick-slip pulses, a little uneven, through a
    wooden body) riding a slow swell of air."""
    n = samples(1.0)
    r = dsp.rng(31)
    wobble = 1 + 0.06 * curve(n, [(s, r.standard_normal()) for s in np.linspace(0, 1, 40)])
    rate = curve(n, [(0, 150), (0.3, 210), (0.5, 240), (0.7, 190), (1.0, 160)]) * wobble
    pulses = impulse_train(rate, n)
    body = modes(samples(0.03), [(720, 1.0, 0.014), (1480, 0.6, 0.01), (2350, 0.25, 0.006)])
    creak = np.convolve(pulses, body)[:n]
    creak = dsp.lowpass(creak, 2800) * curve(n, [(0, 0), (0.1, 0), (0.28, 1), (0.5, 0.8),
                                                 (0.68, 0), (1.0, 0)])
    creak /= np.max(np.abs(creak))

    def air(sec, f):
        fc = 350 + 900 * np.sin(np.pi * min(sec, 1.0)) ** 2
        return resonance(f, fc, fc * 1.4) * band(f, 120, 4000)

    whoosh = shaped_noise(n, air, seed=32) * curve(n, [(0, 0), (0.55, 1), (1.0, 0)])
    return 0.8 * creak + 0.6 * whoosh


def hyuSE():
    """A cat leaping: a quick airy whoosh that rises past the ear."""
    n = samples(0.36)

    def air(sec, f):
        fc = np.interp(sec, [0, 0.18, 0.36], [650, 2600, 1900])
        return resonance(f, fc, fc * 0.9) * band(f, 300, 7000)

    env = curve(n, [(0, 0), (0.13, 1), (0.36, 0)])
    return shaped_noise(n, air, seed=41) * env


def nabeSE():
    """A small pot lid: a clink, then it rocks and settles once more, quieter."""
    def lid(scale, v, d):
        plate = [(1180, 1.0, 0.45), (2470, 0.5, 0.25), (3980, 0.25, 0.13), (6120, 0.1, 0.06)]
        return v * modes(samples(0.6), [(f * scale, g, t * d) for f, g, t in plate])

    x = dsp.place(0.6, (0.0, lid(1.0, 1.0, 1.0)), (0.085, lid(1.012, 0.45, 0.7)),
                  (0.15, lid(0.994, 0.18, 0.5)))
    return dsp.lowpass(x, 6500)


def kusyaSE():
    """A paper/plastic bag crinkled by a paw: two scrunches of tiny separate crackles."""
    length = 0.5
    n = samples(length)
    r = dsp.rng(51)
    density = lambda s: np.exp(-((s - 0.07) / 0.05) ** 2) + 0.8 * np.exp(-((s - 0.27) / 0.07) ** 2)
    out = np.zeros(n)
    for _ in range(110):
        s = r.uniform(0.0, length - 0.02)
        if r.uniform() > density(s):
            continue
        # Each crackle is one fold snapping: a short, slightly pitched tick.
        fc = r.uniform(1800, 5500)
        tick = modes(samples(0.01), [(fc, 1.0, 0.0025), (fc * 1.6, 0.5, 0.0015)])
        i = samples(s)
        out[i:i + len(tick)] += r.uniform(0.25, 1.0) * tick[: n - i]
    bed = shaped_noise(n, lambda s, f: density(s) * band(f, 900, 4000), seed=60)
    return dsp.lowpass(out + 0.12 * bed, 6000, order=4)


def rollSE():
    """A ball rolling across floorboards: a low rumble pulsing with each turn, the odd
    tick at a board seam, slowing as it goes."""
    length = 1.1
    n = samples(length)
    turn = np.sin(dsp.phase_of(curve(n, [(0, 9.0), (length, 5.5)])))
    # Mostly below 1 kHz, but not so low that a phone speaker loses it.
    rumble = shaped_noise(n, lambda s, f: band(f, 110, 900, 3), seed=71) * (0.65 + 0.35 * turn)
    floor = modes(samples(0.05), [(240, 1.0, 0.04), (470, 0.6, 0.03), (820, 0.3, 0.02)])
    rumble += 0.4 * np.convolve(rumble, floor)[:n] / np.max(np.abs(floor))
    tick = modes(samples(0.03), [(900, 1.0, 0.02), (1750, 0.45, 0.012)])
    seams = dsp.place(length, *[(s, g * tick) for s, g in [(0.12, 0.5), (0.33, 0.4),
                                                            (0.57, 0.35), (0.84, 0.25)]])
    env = curve(n, [(0, 0), (0.08, 1), (0.7, 0.75), (length, 0)])
    return (rumble / np.max(np.abs(rumble)) + 0.35 * seams) * env


def mizuSE():
    """Water: a soft splash and a few bright plips (rising bubble resonances)."""
    length = 0.55
    n = samples(length)
    splash = shaped_noise(n, lambda s, f: band(f, 600, 5000) * np.exp(-s / 0.09), seed=81)
    splash *= decay(n, 0.3, 0.004)

    def plip(f0, seconds):
        m = samples(seconds)
        tt = np.arange(m) / SR
        return np.sin(dsp.phase_of(f0 * (1 + 9 * tt))) * decay(m, seconds, 0.002)

    body = np.sin(dsp.phase_of(curve(n, [(0, 260), (0.06, 180)]))) * decay(n, 0.09, 0.002)
    plips = dsp.place(length, (0.03, plip(900, 0.07)), (0.12, 0.7 * plip(1250, 0.06)),
                      (0.2, 0.5 * plip(1000, 0.07)), (0.31, 0.3 * plip(1450, 0.05)))
    return dsp.lowpass(0.55 * splash + 0.35 * body + 0.6 * plips, 6500)


def ClickSE():
    """Button click: a small soft wooden tap."""
    n = samples(0.1)
    wood = modes(n, [(1250, 1.0, 0.032), (2900, 0.3, 0.014), (4600, 0.08, 0.007)])
    return wood + 0.08 * noise_burst(0.1, 2000, 6000, 0.004, seed=91)


def tyaSE():
    """Purchase: a coin 'ka' then a quick shimmer of three little bells, 'ching'."""
    coin = modes(samples(0.1), [(3150, 0.5, 0.03), (4900, 0.25, 0.02)])
    bells = [(0.05, 1568.0, 1.0), (0.09, 2093.0, 0.8), (0.13, 2637.0, 0.65)]
    x = dsp.place(0.9, (0.0, coin), *[(s, v * dsp.bell(f, 0.85 - s)) for s, f, v in bells])
    return dsp.lowpass(x, 9000)


def buSE():
    """Not possible: two soft low notes stepping down, 'bu-bu'."""
    def note(f):
        return soft_tone([(0, f), (0.14, f * 0.985)], 0.15) * dsp.adsr(samples(0.15), 0.015,
                                                                        0.05, 0.7, 0.05)

    return dsp.lowpass(dsp.place(0.42, (0.0, note(247.0)), (0.21, note(208.0))), 1400)


def jinSE():
    """A happy music-box flourish: a rising C major arpeggio landing on a ringing chord."""
    m = dsp.midi_hz
    run = [(0.0, 79), (0.1, 84), (0.2, 88), (0.3, 91)]
    chord = [(0.45, 84, 0.55), (0.45, 88, 0.6), (0.455, 96, 0.8)]
    parts = [(s, 0.8 * dsp.music_box(m(k), 1.3 - s)) for s, k in run]
    parts += [(s, v * dsp.music_box(m(k), 1.3 - s)) for s, k, v in chord]
    return dsp.place(1.3, *parts)


def shotSE():
    """The capsule drops out of the machine: a hollow plastic 'tok', then it bounces and
    its contents rattle."""
    tok = modes(samples(0.1), [(820, 1.0, 0.045), (1900, 0.5, 0.025), (3300, 0.18, 0.012)])
    r = dsp.rng(101)
    parts = [(0.0, tok), (0.0, 0.1 * noise_burst(0.02, 1000, 5000, 0.006, seed=102))]
    s, gap, g = 0.07, 0.085, 0.55
    while gap > 0.012:
        scale = r.uniform(0.93, 1.07)
        click = modes(samples(0.03), [(2350 * scale, 1.0, 0.012), (4050 * scale, 0.35, 0.007),
                                      (1150 * scale, 0.5, 0.02)])
        parts.append((s, g * click))
        s, gap, g = s + gap, gap * 0.72, g * 0.78
    return dsp.lowpass(dsp.place(0.5, *parts), 8000)


def ponSE():
    """The capsule opens: a round cheerful 'pon', springing up in pitch."""
    n = samples(0.3)
    f = curve(n, [(0, 380), (0.035, 950), (0.3, 1010)])
    ph = dsp.phase_of(f)
    tone = (np.sin(ph) + 0.18 * np.sin(2 * ph)) * decay(n, 0.22, 0.002)
    puff = noise_burst(0.3, 500, 3000, 0.025, seed=111)
    return tone + 0.25 * dsp.lowpass(puff, 4000)


# Output name -> (maker, level trim in dB). The click is heard constantly, so it sits lower.
SOUNDS = {
    "boxSE": (boxSE, 0.0),
    "keriSE": (keriSE, 0.0),
    "cat1SE": (cat1SE, 0.0),
    "cat2SE": (cat2SE, -1.0),
    "cat3SE": (cat3SE, 0.0),
    "cat4SE": (cat4SE, 0.0),
    "cat5SE": (cat5SE, 0.0),
    "swingSE": (swingSE, -1.0),
    "hyuSE": (hyuSE, -1.0),
    "nabeSE": (nabeSE, -1.5),
    "kusyaSE": (kusyaSE, -1.5),
    "rollSE": (rollSE, 0.0),
    "mizuSE": (mizuSE, 0.0),
    "ClickSE": (ClickSE, -3.0),
    "tyaSE": (tyaSE, -1.0),
    "buSE": (buSE, -1.0),
    "jinSE": (jinSE, -1.0),
    "shotSE": (shotSE, 0.0),
    "ponSE": (ponSE, -1.0),
}


def finish(x, trim_db):
    """DC, rumble and top-end hash out, click-free edges, then balanced loudness under the
    peak cap."""
    x = dsp.highpass(np.asarray(x, dtype=float), 40)
    x = dsp.lowpass(x, 11000)  # nothing up here but hash on a phone speaker
    x = dsp.fade(x, 0.002, min(0.03, len(x) / SR / 5))
    # A few ms of lead-in silence: the codec's pre-echo then fades up from zero instead
    # of starting the file on a step.
    x = np.concatenate([np.zeros(samples(LEAD_IN)), x])
    gain = dsp.undb(TARGET_LOUDNESS + trim_db - dsp.momentary_loudness(x))
    peak = np.max(np.abs(x)) * gain
    if peak > dsp.undb(PEAK_DB):
        gain *= dsp.undb(PEAK_DB) / peak
    return x * gain


def main(names):
    for name in names or SOUNDS:
        maker, trim = SOUNDS[name]
        x = finish(maker(), trim)
        path = os.path.join(OUT_DIR, name + ".ogg")
        dsp.write_ogg(path, x)
        print("%-8s %5.2f s  peak %6.1f dBFS  loudness %6.1f dB(K)" % (
            name, len(x) / SR, dsp.db(np.max(np.abs(x))), dsp.momentary_loudness(x)))


if __name__ == "__main__":
    main(sys.argv[1:])
