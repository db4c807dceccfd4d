#!/usr/bin/env python3
"""Synthesises the game's music and sounds: three calm underwater loops and the tap, eat and coin
sounds. Standard library only, so it runs anywhere python3 does:

    python3 tools/audio/make_audio.py [output-dir]      (default: assets/audio)

Every file is 22050 Hz mono 16-bit PCM WAV, which keeps the repository small and is what the
game's audio reader accepts. Each loop is a whole number of bars; note tails and echoes wrap round
to the start, so a track played again joins itself without a click. The output is a pure function
of this file (fixed seeds, no clock).
"""

import array
import math
import os
import random
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi
TABLE_SIZE = 4096


# --- pitches and tables -------------------------------------------------------------------------

NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
              "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def midi(name):
    """'D3' -> 50, 'F#4' -> 66."""
    pitch, octave = name[:-1], int(name[-1])
    return 12 * (octave + 1) + NOTE_INDEX[pitch]


def hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def table(partials):
    """One period of a waveform made of (harmonic, amplitude) pairs, peak-normalised."""
    values = [sum(a * math.sin(TAU * h * i / TABLE_SIZE) for h, a in partials) for i in range(TABLE_SIZE)]
    peak = max(abs(v) for v in values) or 1.0
    return [v / peak for v in values]


SINE = table([(1, 1.0)])
# A warm pad: a saw's first harmonics, rolled off as if through a soft low-pass.
PAD = table([(1, 1.0), (2, 0.42), (3, 0.18), (4, 0.08), (5, 0.03)])
# The bass: round, with a little edge so it carries on small speakers.
BASS = table([(1, 1.0), (2, 0.32), (3, 0.12)])
# Plucks and the melody: glassy, with an octave and a twelfth.
GLASS = table([(1, 1.0), (2, 0.22), (3, 0.10), (4, 0.04)])


# --- the mix buffer -----------------------------------------------------------------------------

class Buffer:
    """Float samples; with `wrap` a write past the end continues at the start (a seamless loop)."""

    def __init__(self, seconds, wrap):
        self.n = int(round(seconds * RATE))
        self.data = [0.0] * self.n
        self.wrap = wrap

    def add(self, start, samples, gain=1.0):
        data, n = self.data, self.n
        for i, v in enumerate(samples):
            j = start + i
            if j >= n:
                if not self.wrap:
                    break
                j %= n
            data[j] += v * gain

    def mix(self, other, gain=1.0):
        data = self.data
        for i, v in enumerate(other.data):
            data[i] += v * gain


def oscillator(wave_table, freq, count, detune_cents=0.0, vibrato=(0.0, 0.0, 0.0), phase=0.0):
    """`count` samples of a table oscillator. vibrato = (rate Hz, depth in cents, delay s)."""
    step = freq * 2.0 ** (detune_cents / 1200.0) * TABLE_SIZE / RATE
    rate, depth, delay = vibrato
    out = [0.0] * count
    pos = phase * TABLE_SIZE
    size = TABLE_SIZE
    tab = wave_table
    sin = math.sin
    delay_samples = int(delay * RATE)
    for i in range(count):
        if depth and i > delay_samples:
            ramp = min(1.0, (i - delay_samples) / (0.3 * RATE))
            pos += step * (1.0 + 0.000578 * depth * ramp * sin(TAU * rate * i / RATE))
        else:
            pos += step
        if pos >= size:
            pos -= size * int(pos / size)
        out[i] = tab[int(pos)]
    return out


def envelope(count, attack, decay, sustain, release, hold):
    """Attack, decay to `sustain`, hold for `hold` seconds in all, then release (seconds)."""
    a, d, h, r = (max(1, int(x * RATE)) for x in (attack, decay, hold, release))
    out = [0.0] * count
    for i in range(count):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / d
        elif i < h:
            v = sustain
        else:
            v = sustain * max(0.0, 1.0 - (i - h) / r)
        out[i] = v
    return out


def pluck_envelope(count, attack, half_life):
    a = max(1, int(attack * RATE))
    k = math.log(2.0) / (half_life * RATE)
    return [i / a if i < a else math.exp(-k * (i - a)) for i in range(count)]


def multiply(signal, env):
    return [s * e for s, e in zip(signal, env)]


# --- instruments --------------------------------------------------------------------------------

def pad_note(note, seconds):
    """A slow, wide chord tone: two detuned voices that breathe in and out."""
    release = 1.2
    count = int((seconds + release) * RATE)
    a = oscillator(PAD, hz(note), count, detune_cents=-7.0, phase=0.13)
    b = oscillator(PAD, hz(note), count, detune_cents=+7.0, phase=0.61)
    env = envelope(count, attack=0.9, decay=0.6, sustain=0.8, release=release, hold=seconds)
    # A slow swell, like light through moving water.
    return [(x + y) * 0.5 * e * (0.85 + 0.15 * math.sin(TAU * 0.23 * i / RATE))
            for i, (x, y, e) in enumerate(zip(a, b, env))]


def bass_note(note, seconds):
    count = int((seconds + 0.12) * RATE)
    tone = oscillator(BASS, hz(note), count)
    env = envelope(count, attack=0.008, decay=0.35, sustain=0.55, release=0.12, hold=seconds)
    return multiply(tone, env)


def melody_note(note, seconds):
    count = int((seconds + 0.35) * RATE)
    tone = oscillator(GLASS, hz(note), count, vibrato=(5.0, 12.0, 0.25))
    env = envelope(count, attack=0.02, decay=0.25, sustain=0.62, release=0.35, hold=seconds)
    return multiply(tone, env)


def pluck_note(note, seconds):
    count = int((seconds + 0.4) * RATE)
    tone = oscillator(GLASS, hz(note), count)
    return multiply(tone, pluck_envelope(count, 0.004, 0.12))


def kick(seconds=0.28):
    count = int(seconds * RATE)
    out, phase = [0.0] * count, 0.0
    for i in range(count):
        t = i / RATE
        phase += TAU * (48.0 + 60.0 * math.exp(-t * 28.0)) / RATE
        out[i] = math.sin(phase) * math.exp(-t * 11.0)
    return out


def shaker(rng, seconds=0.05):
    """Short high-passed noise: the difference of neighbours removes the low end."""
    count = int(seconds * RATE)
    out, last = [0.0] * count, 0.0
    for i in range(count):
        noise = rng.uniform(-1.0, 1.0)
        out[i] = (noise - last) * 0.5 * math.exp(-i / (0.012 * RATE))
        last = noise
    return out


def bubble(rng):
    """A small rising blip, as from a bubble breaking loose."""
    seconds = rng.uniform(0.035, 0.07)
    count = int(seconds * RATE)
    f0 = rng.uniform(500.0, 900.0)
    out, phase = [0.0] * count, 0.0
    for i in range(count):
        t = i / count
        phase += TAU * f0 * (1.0 + 1.6 * t * t) / RATE
        out[i] = math.sin(phase) * math.sin(math.pi * t)
    return out


def echo(buffer, delay_seconds, feedback, taps):
    """A feedback delay rendered as taps, wrapping round the loop."""
    out = Buffer(buffer.n / RATE, buffer.wrap)
    out.data = list(buffer.data)
    d = int(delay_seconds * RATE)
    n = buffer.n
    src = buffer.data
    dst = out.data
    for k in range(1, taps + 1):
        shift, gain = (k * d) % n, feedback ** k
        for i in range(n):
            dst[(i + shift) % n] += src[i] * gain
    return out


# --- composition --------------------------------------------------------------------------------

RHYTHMS = [
    [(0.0, 1.5), (1.5, 0.5), (2.0, 2.0)],
    [(0.0, 1.0), (1.0, 1.0), (2.0, 1.0), (3.0, 1.0)],
    [(0.0, 0.5), (0.5, 0.5), (1.0, 1.0), (2.0, 1.5), (3.5, 0.5)],
    [(0.5, 1.0), (1.5, 0.5), (2.0, 1.0), (3.0, 1.0)],
    [(0.0, 2.0), (2.0, 1.0), (3.0, 1.0)],
]
PHRASE_END = [(0.0, 1.0), (1.0, 3.0)]


def nearest(options, target):
    return min(options, key=lambda o: (abs(o - target), o))


def compose_melody(rng, chords, scale, low, high):
    """Two four-bar phrases (A and A'): the same rhythm, chord tones on the strong beats, steps
    in the scale between them, a long note at each phrase end."""
    pitches = [p for p in range(low, high + 1) if p % 12 in scale]
    bars = len(chords)
    half = bars // 2
    rhythms = [rng.choice(RHYTHMS) for _ in range(half - 1)] + [PHRASE_END]
    notes = []
    current = nearest(pitches, (low + high) // 2)
    for bar in range(bars):
        rhythm = rhythms[bar % half]
        chord_pcs = {c % 12 for c in chords[bar]}
        chord_pitches = [p for p in pitches if p % 12 in chord_pcs]
        for index, (beat, length) in enumerate(rhythm):
            strong = beat in (0.0, 2.0)
            last_of_piece = bar == bars - 1 and index == len(rhythm) - 1
            if last_of_piece:
                # Home: the chord's root nearest where the tune is.
                root_pcs = chords[bar][0] % 12
                current = nearest([p for p in pitches if p % 12 == root_pcs] or pitches, current)
            elif strong:
                current = nearest(chord_pitches, current + rng.choice([-3, -2, 0, 2, 3]))
            else:
                i = pitches.index(nearest(pitches, current))
                i = max(0, min(len(pitches) - 1, i + rng.choice([-2, -1, -1, 1, 1, 2])))
                current = pitches[i]
            notes.append((bar, beat, length, current))
    return notes


def chord(*names):
    return [midi(n) for n in names]


TRACKS = {
    # Warm and slow: D major, sevenths and ninths.
    "music_reef": dict(
        bpm=80, seed=11, scale={2, 4, 6, 9, 11}, melody=(midi("A4"), midi("E6")),
        chords=[chord("D3", "F#3", "A3", "C#4"), chord("B2", "D3", "F#3", "A3"),
                chord("G2", "B2", "D3", "F#3"), chord("A2", "D3", "E3", "G3")] * 2,
        bass=[midi("D2"), midi("B1"), midi("G1"), midi("A1")] * 2,
        bass_pattern=[(0.0, 1.5), (2.5, 0.5), (3.0, 1.0)],
        shaker=True, kick=False, arp=False, bubbles=10),
    # Drifting: F lydian, the longest breath.
    "music_drift": dict(
        bpm=76, seed=23, scale={0, 2, 4, 7, 9}, melody=(midi("G4"), midi("D6")),
        chords=[chord("F3", "A3", "C4", "E4"), chord("G3", "B3", "D4", "E4"),
                chord("E3", "G3", "B3", "D4"), chord("A2", "C3", "E3", "G3")] * 2,
        bass=[midi("F2"), midi("G2"), midi("E2"), midi("A1")] * 2,
        bass_pattern=[(0.0, 3.0), (3.0, 1.0)],
        shaker=False, kick=False, arp=True, bubbles=14),
    # Livelier: A minor with a pulse and an arpeggio, for the chase.
    "music_current": dict(
        bpm=96, seed=37, scale={9, 0, 2, 4, 7}, melody=(midi("E4"), midi("B5")),
        chords=[chord("A2", "C3", "E3", "G3"), chord("F2", "A2", "C3", "E3"),
                chord("C3", "E3", "G3", "B3"), chord("G2", "B2", "D3", "A3")] * 2,
        bass=[midi("A1"), midi("F1"), midi("C2"), midi("G1")] * 2,
        bass_pattern=[(0.0, 0.75), (1.5, 0.5), (2.0, 0.75), (3.5, 0.5)],
        shaker=True, kick=True, arp=True, bubbles=8),
}


def render_track(spec):
    rng = random.Random(spec["seed"])
    beat = 60.0 / spec["bpm"]
    bar = 4 * beat
    bars = len(spec["chords"])
    seconds = bars * bar
    at = lambda b, beats: int(round((b * 4 + beats) * beat * RATE))

    pads = Buffer(seconds, True)
    for b, notes in enumerate(spec["chords"]):
        for note in notes:
            pads.add(at(b, 0), pad_note(note, bar), 0.16)

    bass = Buffer(seconds, True)
    for b, root in enumerate(spec["bass"]):
        for i, (start, length) in enumerate(spec["bass_pattern"]):
            # Every other bass note of a bar goes up to the fifth now and then.
            note = root + 7 if i % 2 == 1 and rng.random() < 0.35 else root
            bass.add(at(b, start), bass_note(note, length * beat * 0.95), 0.34)

    lead = Buffer(seconds, True)
    low, high = spec["melody"]
    for b, start, length, note in compose_melody(rng, spec["chords"], spec["scale"], low, high):
        lead.add(at(b, start), melody_note(note, length * beat * 0.9), 0.20)
    if spec["arp"]:
        for b, notes in enumerate(spec["chords"]):
            tones = sorted(n + 12 for n in notes)
            order = tones + tones[1:-1][::-1]
            for step in range(8):
                lead.add(at(b, step * 0.5), pluck_note(order[step % len(order)], beat * 0.5), 0.09)
    lead = echo(lead, beat * 0.75, 0.38, 4)

    drums = Buffer(seconds, True)
    for b in range(bars):
        for step in range(8):
            if spec["shaker"]:
                accent = 1.0 if step % 2 == 1 else 0.55
                drums.add(at(b, step * 0.5), shaker(rng), 0.06 * accent)
            if spec["kick"] and step % 4 == 0:
                drums.add(at(b, step * 0.5), kick(), 0.30)
    for _ in range(spec["bubbles"]):
        drums.add(rng.randrange(pads.n), bubble(rng), 0.05)

    mix = Buffer(seconds, True)
    for part in (pads, bass, lead, drums):
        mix.mix(part)
    return finish(mix.data, 0.80)


# --- sounds -------------------------------------------------------------------------------------

def render_tap():
    """A soft, short click: a high tick over a small wooden knock."""
    count = int(0.06 * RATE)
    out = [0.0] * count
    for i in range(count):
        t = i / RATE
        out[i] = (0.6 * math.sin(TAU * 1900.0 * t) * math.exp(-t * 160.0) +
                  0.5 * math.sin(TAU * (520.0 - 1800.0 * t) * t) * math.exp(-t * 70.0))
    return finish(out, 0.55, 0.005)


def render_eat():
    """A chomp: a filtered crunch of noise with a dropping thump, then a small gulp."""
    rng = random.Random(5)
    count = int(0.2 * RATE)
    out, low, phase = [0.0] * count, 0.0, 0.0
    for i in range(count):
        t = i / RATE
        noise = rng.uniform(-1.0, 1.0)
        low += 0.35 * (noise - low)  # one-pole low-pass: crunch, not hiss
        crunch = low * math.exp(-t * 45.0) * 1.4
        phase += TAU * (210.0 - 500.0 * t) / RATE
        thump = math.sin(phase) * math.exp(-t * 25.0)
        gulp_t = t - 0.09
        gulp = 0.0
        if gulp_t > 0:
            gulp = math.sin(TAU * (300.0 + 2200.0 * gulp_t) * gulp_t) * math.sin(math.pi * min(1.0, gulp_t / 0.08))
        out[i] = crunch + 0.8 * thump + 0.35 * gulp
    return finish(out, 0.7, 0.005)


def render_coin():
    """The coin chime: two bell tones a fourth apart, the second ringing out."""
    count = int(0.6 * RATE)
    out = [0.0] * count
    for i in range(count):
        t = i / RATE
        v = 0.0
        for start, freq, decay in ((0.0, 987.77, 30.0), (0.075, 1318.51, 6.5)):
            u = t - start
            if u < 0:
                continue
            attack = min(1.0, u / 0.002)
            # A bell's inharmonic partial gives the metal.
            v += attack * math.exp(-u * decay) * (math.sin(TAU * freq * u) +
                                                  0.25 * math.sin(TAU * freq * 2.76 * u) * math.exp(-u * 12.0))
        out[i] = v
    return finish(out, 0.6, 0.005)


# --- output -------------------------------------------------------------------------------------

def finish(samples, peak, fade_out=0.0):
    """A gentle soft clip, then scaled so the loudest sample is `peak` of full scale. A short
    fade at the end lets a sound stop without a click."""
    shaped = [math.tanh(1.3 * s) for s in samples]
    fade = int(fade_out * RATE)
    for i in range(min(fade, len(shaped))):
        shaped[len(shaped) - 1 - i] *= i / fade
    top = max(abs(s) for s in shaped) or 1.0
    scale = peak / top
    return array.array("h", (int(round(max(-1.0, min(1.0, s * scale)) * 32767)) for s in shaped))


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        if sys.byteorder != "little":
            samples.byteswap()
        out.writeframes(samples.tobytes())


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    outputs = {"tap": render_tap(), "eat": render_eat(), "coin": render_coin()}
    for name, spec in TRACKS.items():
        outputs[name] = render_track(spec)
    total = 0
    for name, samples in outputs.items():
        path = os.path.join(out_dir, name + ".wav")
        write(path, samples)
        size = os.path.getsize(path)
        total += size
        print(f"{path}: {len(samples) / RATE:.2f} s, {size} bytes")
    print(f"total {total} bytes")


if __name__ == "__main__":
    main()
