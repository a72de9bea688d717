#!/usr/bin/env python3
"""Composes and renders the house's background loop into assets/music/bgm1.mp3.

    python3 tools/music/make_music.py            # writes the mp3
    python3 tools/music/make_music.py --wav X    # also keeps the mastered WAV at X

A 68-bar tune in F major at 84 bpm (about 3 min 14 s): music-box melody over soft
electric piano, a round bass and a quiet pad. The theme's round (A, A', B, A'') is followed
by a second that varies it (the piano's verse V, B's line reharmonised B', a bridge M in
the relative minor, the theme with a counter-melody A3) and a four-bar turn T back into
bar 1. Everything is rendered as a circle: the tails of the last bar (and of the reverb)
are folded onto the first, so the end runs straight back into the beginning with no gap
or jump. check_music.py measures the result.

Needs numpy (Debian: python3-numpy), sox and lame. Fixed seeds: same bytes every run.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
try:
    import numpy as np
except ImportError:  # a pyenv/venv python without Debian's numpy: use the system one
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("make_music: needs numpy (apt-get install python3-numpy)")

sys.dont_write_bytecode = True  # keep the tools folders free of __pycache__
sys.path.insert(0, os.path.join(HERE, "..", "sounds"))
import dsp  # noqa: E402
from dsp import SR, samples  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "music", "bgm1.mp3"))

BPM = 84
BEAT = 60.0 / BPM
BAR = 4 * BEAT
TRANSPOSE = 5  # the tune is written in C and played in F: warmer on small speakers
TAIL = 4.0  # seconds of ring-out rendered past the loop end, then folded to the start
PEAK_DB = -3.0
LOUDNESS_DB = -21.0  # K-weighted RMS of the whole loop: sits under the effects

# --- The score (written in C major) ----------------------------------------------------

CHORDS = (
    "C Am F G  C Am Dm G"  # A
    "  C Am F G  Em F G C"  # A'
    "  F G Em Am  Dm G F G7"  # B
    "  C Am F G  Em Am Dm G7"  # A''
    "  C Am F G  Am Em F C"  # V: the piano's verse, a new answer with a plagal close
    "  Dm Em F C  Dm Em Am E7"  # B': B's broad line reharmonised, turning to A minor
    "  Am Dm G C  F Dm E7 Am"  # M: the bridge in the relative minor
    "  C Am F G  Em F G C"  # A3: the theme again, with a counter-melody
    "  Am F Dm G7"  # T: the turn back into bar 1
).split()

# One string per bar: note:beats, "r" for a rest.
MELODY = [
    # A: the tune, answered on the dominant.
    "E5:1.5 D5:.5 C5:1 E5:1", "A5:2 G5:1 E5:1", "F5:1.5 E5:.5 D5:1 F5:1", "G5:3 D5:1",
    "E5:1.5 D5:.5 C5:1 E5:1", "A5:1.5 B5:.5 C6:1 A5:1", "A5:1 G5:1 F5:1 D5:1",
    "G5:1.5 F5:.5 D5:2",
    # A': same opening, climbing answer, full close on C.
    "E5:1.5 D5:.5 C5:1 E5:1", "A5:2 G5:1 E5:1", "F5:1.5 G5:.5 A5:1 C6:1",
    "B5:1.5 A5:.5 G5:2", "G5:1.5 F5:.5 E5:1 G5:1", "A5:1.5 G5:.5 F5:1 A5:1",
    "G5:1 E5:1 D5:1 B4:1", "C5:2 E5:1 G5:1",
    # B: the piano sings a broader line; ends on the dominant seventh.
    "A5:1 C6:1 A5:1 F5:1", "G5:1 B5:1 D6:1.5 C6:.5", "B5:2 G5:1 E5:1",
    "A5:1.5 G5:.5 A5:1 C6:1", "D6:1.5 C6:.5 A5:1 F5:1", "G5:1 B5:1 D6:2",
    "C6:1.5 A5:.5 F5:1 A5:1", "G5:3 F5:1",
    # A'': the tune varied, leading back up to the opening E.
    "E5:1.5 D5:.5 C5:1 E5:1", "A5:1.5 B5:.5 C6:1 A5:1", "F5:1 A5:1 G5:1 F5:1",
    "D6:1.5 B5:.5 G5:2", "E5:1 G5:1 B5:1 G5:1", "A5:1.5 G5:.5 E5:1 C5:1",
    "D5:1 F5:1 A5:1 F5:1", "G5:2 F5:1 D5:1",
    # V: the piano alone carries the tune, with room to breathe; a new answer phrase.
    "E5:1.5 D5:.5 C5:1 E5:1", "A5:2 G5:1 E5:1", "F5:1.5 E5:.5 D5:1 F5:1", "G5:3 r:1",
    "C6:1.5 B5:.5 A5:1 E5:1", "G5:1.5 F5:.5 E5:1 B4:1", "A5:1.5 G5:.5 F5:1 A5:1",
    "G5:1 E5:1 C5:2",
    # B': the broad line back on the music box over new chords, leaning to A minor.
    "F5:1 A5:1 D6:1.5 C6:.5", "B5:2 G5:1 E5:1", "A5:1 C6:1 A5:1.5 G5:.5", "G5:3 E5:1",
    "F5:1.5 E5:.5 D5:1 F5:1", "G5:1.5 F5:.5 E5:1 G5:1", "A5:1 C6:1 B5:1 A5:1",
    "B5:2 G#5:1 E5:1",
    # M: a slower line in A minor round the circle of fifths, home on A.
    "E5:2 A5:1.5 B5:.5", "C6:2 A5:1 F5:1", "G5:1.5 A5:.5 B5:2", "C6:1.5 B5:.5 G5:1 E5:1",
    "A5:2 C6:1 A5:1", "F5:1.5 E5:.5 D5:1 F5:1", "E5:1 G#5:1 B5:1 D6:1",
    "C6:1.5 B5:.5 A5:2",
    # A3: A' again on the music box; the piano's counter-melody below it.
    "E5:1.5 D5:.5 C5:1 E5:1", "A5:2 G5:1 E5:1", "F5:1.5 G5:.5 A5:1 C6:1",
    "B5:1.5 A5:.5 G5:2", "G5:1.5 F5:.5 E5:1 G5:1", "A5:1.5 G5:.5 F5:1 A5:1",
    "G5:1 E5:1 D5:1 B4:1", "C5:2 E5:1 G5:1",
    # T: falling steps, and bar 32's close again, so the end leads into bar 1 as before.
    "C6:1.5 B5:.5 A5:2", "A5:1.5 G5:.5 F5:2", "F5:1.5 E5:.5 D5:1 F5:1", "G5:2 F5:1 D5:1",
]

# The piano's counter-melody in A3 (bar index: line): it moves where the tune holds.
COUNTER = dict(enumerate([
    "G4:3 A4:.5 B4:.5", "C5:2 B4:1 A4:1", "C5:2 A4:1 F4:1", "D5:2 B4:1 D5:1",
    "B4:2 G4:1 B4:1", "C5:2 A4:1 C5:1", "D5:1 C5:1 B4:1 G4:1", "E4:2 G4:1 C5:1",
], start=56))

SECTIONS = (["A"] * 8 + ["A'"] * 8 + ["B"] * 8 + ["A''"] * 8 + ["V"] * 8 + ["B'"] * 8 +
            ["M"] * 8 + ["A3"] * 8 + ["T"] * 4)
assert len(CHORDS) == len(MELODY) == len(SECTIONS), "score, chords and sections disagree"

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITY = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10]}


def midi(name):
    """'Bb4' -> MIDI number, transposed into the playing key."""
    pc = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest.startswith("b"):
        pc, rest = pc - 1, rest[1:]
    elif rest.startswith("#"):
        pc, rest = pc + 1, rest[1:]
    return 12 * (int(rest) + 1) + pc + TRANSPOSE


def parse_bar(text):
    notes, beat = [], 0.0
    for token in text.split():
        name, length = token.split(":")
        if name != "r":
            notes.append((beat, float(length), midi(name)))
        beat += float(length)
    assert abs(beat - 4) < 1e-9, "bar does not add up to 4 beats: " + text
    return notes


def chord_notes(symbol):
    """Root pitch class (in the playing key) and intervals of a chord symbol."""
    root = NOTE_INDEX[symbol[0]] + TRANSPOSE
    return root % 12, QUALITY[symbol[1:]]


def voicing(symbol, centre):
    """Chord tones each placed nearest `centre`, so neighbouring chords move smoothly."""
    root, ivs = chord_notes(symbol)
    out = []
    for iv in ivs:
        pc = (root + iv) % 12
        out.append(centre - ((centre - pc) % 12) + (12 if (centre - pc) % 12 > 6 else 0))
    return sorted(out)


def bass_root(symbol, low=41):
    root, _ = chord_notes(symbol)
    return low + (root - low) % 12


# --- Instruments ----------------------------------------------------------------------


def music_box(note, seconds, vel):
    f = dsp.midi_hz(note)
    ring = min(3.0, 1.3 * 1.6 * (880.0 / f) ** 0.35)
    return dsp.music_box(f, max(seconds, ring), vel)


def epiano(note, seconds, vel):
    """Soft FM electric piano: the bell-like bite (modulation index) fades within a
    quarter second, leaving a round sine-like tone."""
    f = dsp.midi_hz(note)
    n = samples(seconds + 0.35)
    t = np.arange(n) / SR
    index = vel * (0.25 + 1.3 * np.exp(-t / 0.22))
    mod = np.sin(2 * np.pi * f * t)
    tone = np.sin(2 * np.pi * f * t + index * mod)
    tone += 0.5 * np.sin(2 * np.pi * f * 1.0009 * t + 0.7 * index * mod)  # gentle chorus
    if 7 * f < dsp.PARTIAL_LIMIT:
        tone += 0.05 * vel * np.sin(2 * np.pi * 7 * f * t) * np.exp(-t / 0.025)
    ring = 2.8 * (440.0 / f) ** 0.5
    env = np.exp(-t / ring) * dsp.adsr(n, 0.004, 0.0, 1.0, 0.3)
    return vel * tone * env


def bass(note, seconds, vel):
    """Round bass: fundamental with a little 2nd and 3rd so phones still hear the line."""
    f = dsp.midi_hz(note)
    n = samples(seconds + 0.12)
    t = np.arange(n) / SR
    ph = 2 * np.pi * f * t
    tone = np.sin(ph)
    tone += 0.35 * np.sin(2 * ph) * np.exp(-t / 0.6) + 0.1 * np.sin(3 * ph) * np.exp(-t / 0.3)
    env = dsp.adsr(n, 0.01, 0.5, 0.65, 0.12)
    return vel * tone * env


def pad(note, seconds, vel, detune_cents):
    """Warm pad voice: a few soft harmonics, a slow swell, a slight slow vibrato."""
    f = dsp.midi_hz(note) * 2 ** (detune_cents / 1200)
    n = samples(seconds + 1.0)
    t = np.arange(n) / SR
    freq = f * (1 + 0.002 * np.sin(2 * np.pi * 0.3 * t + detune_cents))
    ph = dsp.phase_of(freq)
    tone = np.zeros(n)
    for k in range(1, 7):
        tone += np.sin(k * ph) / k**1.6 / (1 + (k * f / 1400.0) ** 2)
    return vel * tone * dsp.adsr(n, 0.7, 0.0, 1.0, 1.0)


# --- Arrangement ----------------------------------------------------------------------


class Track:
    """A stereo buffer one loop long plus TAIL, with humanised placement."""

    def __init__(self, seconds, seed):
        self.loop = samples(seconds)
        self.buf = np.zeros((2, self.loop + samples(TAIL)))
        self.rng = dsp.rng(seed)

    def add(self, start, sig, pan=0.0, gain=1.0, jitter=0.006):
        if start > 0:  # keep the very first downbeat on sample 0
            start += self.rng.uniform(-jitter, jitter)
        gain *= 1 + self.rng.uniform(-0.07, 0.07)
        i = samples(start)
        sig = sig[: self.buf.shape[1] - i]
        left, right = np.cos((pan + 1) * np.pi / 4), np.sin((pan + 1) * np.pi / 4)
        self.buf[0, i:i + len(sig)] += gain * left * sig
        self.buf[1, i:i + len(sig)] += gain * right * sig

    def folded(self):
        """The loop with everything that rang past its end wrapped onto its start."""
        out = self.buf[:, : self.loop].copy()
        tail = self.buf[:, self.loop:]
        out[:, : tail.shape[1]] += tail
        return out


PIANO_LEAD = ("B", "V")  # sections where the piano sings the tune; the music box elsewhere
PIANO_DOUBLES = ("A''", "T")  # the piano doubles the music box an octave down


def arrange():
    track = Track(len(CHORDS) * BAR, seed=2024)
    for bar, (chord, section, line) in enumerate(zip(CHORDS, SECTIONS, MELODY)):
        t0 = bar * BAR
        for beat, length, note in parse_bar(line):
            start, dur = t0 + beat * BEAT, length * BEAT
            if section in PIANO_LEAD:
                track.add(start, epiano(note - 12, dur * 0.95, 0.75), pan=-0.1, gain=0.26)
            else:
                track.add(start, music_box(note, dur, 0.9), pan=0.25, gain=0.5)
                if section in PIANO_DOUBLES:
                    track.add(start, epiano(note - 12, dur * 0.95, 0.5), pan=-0.2, gain=0.18)
        for beat, length, note in parse_bar(COUNTER[bar]) if bar in COUNTER else ():
            track.add(t0 + beat * BEAT, epiano(note, length * BEAT * 0.95, 0.5),
                      pan=-0.3, gain=0.2)
        comp(track, t0, bar, chord, section)
        bass_line(track, t0, bar, chord, section)
        pads(track, t0, chord, section)
    return track.folded()


def held_chords(track, t0, chord, hits, gain):
    for beat, length in hits:
        for note in voicing(chord, 64):
            track.add(t0 + beat * BEAT, epiano(note, length * BEAT * 0.95, 0.4),
                      pan=-0.25, gain=gain)


def broken_chord(chord):
    """Root, fifth, octave and the third above it, from the F below middle C up."""
    root, ivs = chord_notes(chord)
    low = 53 + (root - 53) % 12
    return [low, low + 7, low + 12, low + 12 + ivs[1]]


def comp(track, t0, bar, chord, section):
    """Piano accompaniment: held chords (A, A'', A3, the turn), broken chords in eighths
    (A', B') or rising in quarters (the bridge), high music-box sparkles in B; in the
    piano's verse one soft chord a bar and a sparkle every other bar."""
    if section in ("A", "A3"):
        held_chords(track, t0, chord, [(0, 2), (2, 2)], 0.12 if section == "A" else 0.1)
    elif section in ("A''", "T"):
        held_chords(track, t0, chord, [(0, 3), (3, 1)], 0.12)
    elif section == "V":
        held_chords(track, t0, chord, [(0, 4)], 0.09)
        if bar % 2:
            track.add(t0 + 2 * BEAT, music_box(voicing(chord, 88)[-1], BEAT, 0.5),
                      pan=0.45, gain=0.26)
    elif section in ("A'", "B'"):
        shape = broken_chord(chord)
        for step, idx in enumerate([0, 1, 2, 1, 3, 1, 2, 1]):
            track.add(t0 + step * BEAT / 2, epiano(shape[idx], BEAT * 0.9, 0.35),
                      pan=-0.35, gain=0.13)
    elif section == "M":
        shape = broken_chord(chord)
        for step, idx in enumerate([0, 1, 2, 3]):
            track.add(t0 + step * BEAT, epiano(shape[idx], BEAT * 1.6, 0.35),
                      pan=-0.35, gain=0.13)
    else:
        tones = voicing(chord, 88)
        for beat, note in zip([0, 2, 3], [tones[-1], tones[0], tones[1]]):
            track.add(t0 + beat * BEAT, music_box(note, BEAT, 0.5), pan=0.45, gain=0.33)


def bass_line(track, t0, bar, chord, section):
    root = bass_root(chord)
    fifth = root + 7 if root + 7 <= 52 else root - 5
    if chord == "G7":  # walk down into the next bar's C: G, E, D
        steps = [(0, 2, root), (2, 1, root - 3), (3, 1, root - 5)]
    elif section in ("A", "M", "T"):
        steps = [(0, 2, root), (2, 2, fifth)]
    elif section in ("B", "B'"):
        steps = [(0, 3, root), (3, 1, fifth)]
    elif section == "V":
        steps = [(0, 4, root)]
    else:
        steps = [(0, 1.5, root), (1.5, 0.5, fifth), (2, 1, root + 12), (3, 1, fifth)]
    for beat, length, note in steps:
        track.add(t0 + beat * BEAT, bass(note, length * BEAT * 0.92, 1.0), gain=0.2)


PAD_LEVEL = {"A": 0.6, "A'": 0.75, "B": 0.8, "A''": 0.8, "V": 0.55, "B'": 0.75, "M": 0.9,
             "A3": 0.8, "T": 0.7}


def pads(track, t0, chord, section):
    level = PAD_LEVEL[section]
    for i, note in enumerate(voicing(chord, 57)):
        pan = -0.6 if i % 2 else 0.6
        track.add(t0, pad(note, BAR, level, +4), pan=pan, gain=0.055, jitter=0)
        track.add(t0, pad(note, BAR, level, -4), pan=-pan, gain=0.055, jitter=0)


# --- Mastering and encoding -----------------------------------------------------------


def reverb_circular(mix):
    """sox reverb on two copies back to back; the second copy has the first one's tail
    in its start, exactly as it sounds when the loop repeats."""
    n = mix.shape[1]
    mix = mix * (0.5 / np.max(np.abs(mix)))  # headroom: sox clips float output at full scale
    twice = np.concatenate([mix, mix], axis=1)
    raw = np.ascontiguousarray(twice.T, dtype="<f4").tobytes()
    out = dsp.run_sox(dsp.raw_args(2) + ["-", "-t", "f32", "-"] +
                      ["reverb", "38", "55", "75", "100", "12", "-3"], raw)
    wet = np.frombuffer(out, dtype="<f4").reshape(-1, 2).T.astype(float)
    return wet[:, n:2 * n]


def master(mix):
    # Zero-phase filters on the circle: wrap-pad so the seam sees the same signal.
    pad_n = samples(1.0)
    wrapped = np.concatenate([mix[:, -pad_n:], mix, mix[:, :pad_n]], axis=1)
    wrapped = np.array([dsp.highpass(ch, 35) for ch in wrapped])
    mix = wrapped[:, pad_n:-pad_n]
    loud = dsp.db(np.sqrt(np.mean([np.mean(dsp.fft_filter(ch, dsp.k_weight) ** 2) for ch in mix])))
    gain = dsp.undb(LOUDNESS_DB - loud)
    peak = np.max(np.abs(mix)) * gain
    if peak > dsp.undb(PEAK_DB):
        gain *= dsp.undb(PEAK_DB) / peak
    return mix * gain


def encode(mix, wav_path=None):
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = wav_path or os.path.join(tmp, "bgm1.wav")
        raw = np.ascontiguousarray(mix.T, dtype="<f4").tobytes()
        dsp.run_sox(dsp.raw_args(2) + ["-", "-b", "16", wav], raw)
        res = subprocess.run(["lame", "--quiet", "--noreplaygain", "-V", "5", "-q", "2",
                              wav, OUT], capture_output=True)
        if res.returncode != 0:
            raise RuntimeError("lame failed: " + res.stderr.decode(errors="replace"))


def main(argv):
    wav_path = argv[argv.index("--wav") + 1] if "--wav" in argv else None
    mix = master(reverb_circular(arrange()))
    encode(mix, wav_path)
    print("bgm1.mp3  %.1f s  %d bars at %d bpm  peak %.1f dBFS  %d bytes" % (
        mix.shape[1] / SR, len(CHORDS), BPM, dsp.db(np.max(np.abs(mix))), os.path.getsize(OUT)))


if __name__ == "__main__":
    main(sys.argv[1:])
