#!/usr/bin/env python3
"""Writes the table's sound effects into Sounds/ (22050 Hz, mono, 16-bit WAVE).

Tones are synthesized here sample by sample; the spoken ones come from
espeak-ng and are shaped with sox (both Debian packages). Noise uses a fixed
seed and sox runs in repeatable mode, so the files come out the same each run.

Usage: make_effects.py [output folder]   (default: Sounds/ at the repository root)
"""

import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TMP = None


def note_freq(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


# --------------------------------------------------------------------------
# Sample-level building blocks. A sound is a list of floats in [-1, 1].


def envelope(n, attack, release, decay=0.0):
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        level = min(1.0, i / a)
        if i > n - r:
            level *= max(0.0, (n - i) / r)
        if decay:
            level *= math.exp(-decay * i / RATE)
        out.append(level)
    return out


def wave_at(kind, phase):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "square":
        return 0.6 if p < 0.5 else -0.6
    if kind == "saw":
        return 0.7 * (2 * p - 1)
    if kind == "tri":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if kind == "bell":  # a few inharmonic partials
        return (math.sin(2 * math.pi * p) + 0.4 * math.sin(2 * math.pi * p * 2.76)
                + 0.2 * math.sin(2 * math.pi * p * 5.4))
    if kind == "brass":
        return sum(math.sin(2 * math.pi * p * k) / k for k in range(1, 7)) * 0.55
    raise ValueError(kind)


def tone(freq, dur, kind="sine", attack=0.005, release=0.05, decay=0.0, glide_to=None, vibrato=0.0,
         level=0.6):
    n = int(dur * RATE)
    env = envelope(n, attack, release, decay)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq if glide_to is None else freq * (glide_to / freq) ** (i / n)
        if vibrato:
            f *= 1 + 0.012 * math.sin(2 * math.pi * vibrato * i / RATE)
        phase += f / RATE
        out.append(level * env[i] * wave_at(kind, phase))
    return out


def noise(dur, seed, attack=0.002, release=0.05, decay=0.0, level=0.5, colour=0.0):
    """White noise; `colour` near 1 smooths it towards a low rumble."""
    rng = random.Random(seed)
    n = int(dur * RATE)
    env = envelope(n, attack, release, decay)
    out, last = [], 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        last = colour * last + (1 - colour) * x
        out.append(level * env[i] * last)
    return out


def silence(dur):
    return [0.0] * int(dur * RATE)


def mix(*parts):
    """parts: (start seconds, samples) pairs, summed."""
    length = max(int(start * RATE) + len(s) for start, s in parts)
    out = [0.0] * length
    for start, s in parts:
        o = int(start * RATE)
        for i, v in enumerate(s):
            out[o + i] += v
    return out


def seq(*sounds):
    out = []
    for s in sounds:
        out.extend(s)
    return out


def chord(names, dur, kind="brass", **kw):
    level = kw.pop("level", 0.6) / len(names)
    return mix(*[(0, tone(note_freq(n), dur, kind, level=level, **kw)) for n in names])


def melody(notes, kind="sine", gap=0.0, **kw):
    """notes: (name or None for a rest, seconds)."""
    parts = []
    for name, dur in notes:
        parts.append(silence(dur) if name is None else tone(note_freq(name), dur, kind, **kw))
        if gap:
            parts.append(silence(gap))
    return seq(*parts)


# --------------------------------------------------------------------------
# Files, speech and sox.


def write(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.85 / peak  # every effect peaks at the same height, below full scale
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for v in samples:
            frames += int(round(v * scale * 32767)).to_bytes(2, "little", signed=True)
        w.writeframes(bytes(frames))


def read(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == RATE
        data = w.readframes(w.getnframes())
    return [int.from_bytes(data[i:i + 2], "little", signed=True) / 32768 for i in range(0, len(data), 2)]


def sox(samples, *effects):
    src = os.path.join(TMP, "in.wav")
    dst = os.path.join(TMP, "out.wav")
    write(src, samples)
    subprocess.run(["sox", "-R", "-V1", src, "-r", str(RATE), "-c", "1", "-b", "16", "-D", dst, *effects],
                   check=True)
    return read(dst)


def say(text, voice="en+m3", speed=165, pitch=50, amplitude=120, effects=()):
    """Speech from espeak-ng with its leading and trailing silence cut off."""
    path = os.path.join(TMP, "say.wav")
    subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-a", str(amplitude),
                    "-w", path, text], check=True)
    raw = os.path.join(TMP, "say22.wav")
    subprocess.run(["sox", "-R", "-V1", path, "-r", str(RATE), "-c", "1", "-b", "16", "-D", raw,
                    "silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01", "1%", "reverse",
                    *effects], check=True)
    return read(raw)


def fanfare(notes, kind="brass", step=0.12, hold=0.5):
    parts = []
    t = 0.0
    for i, n in enumerate(notes):
        last = i == len(notes) - 1
        dur = hold if last else step * 1.3
        parts.append((t, tone(note_freq(n), dur, kind, attack=0.01, release=0.08 if not last else 0.25,
                              vibrato=5 if last else 0, level=0.5)))
        t += step
    return mix(*parts)


def sad_slide(start, steps, dur=0.32, kind="brass"):
    parts, t, f = [], 0.0, note_freq(start)
    for i in range(steps):
        last = i == steps - 1
        nxt = f * 2 ** (-1 / 12)
        length = dur * (2.2 if last else 1)
        glide = nxt if not last else f * 0.94
        parts.append((t, tone(f, length, kind, attack=0.02, release=0.15, glide_to=glide,
                              vibrato=6 if last else 0, level=0.5)))
        t += dur
        f = nxt
    return mix(*parts)


# --------------------------------------------------------------------------
# The effects, by file name.


def effects():
    fx = {}
    ding = lambda n, d=0.5: tone(note_freq(n), d, "bell", decay=6, release=0.1, level=0.5)

    fx["YourTurn"] = mix((0, ding("E6")), (0.14, ding("A6", 0.7)))
    fx["Connected"] = mix((0, ding("C5")), (0.1, ding("E5")), (0.2, ding("G5", 0.6)))
    fx["Disc"] = mix((0, ding("G5")), (0.1, ding("E5")), (0.2, ding("C5", 0.6)))
    buzz = lambda d: tone(150, d, "square", attack=0.005, release=0.02, level=0.4)
    fx["ConError"] = seq(buzz(0.16), silence(0.07), buzz(0.3))

    fx["ExitGame1"] = say("Bye bye!", "en+f3", 150, 60)
    fx["ExitGame2"] = say("See you later!", "en+m1", 160, 45)

    fx["laugh1"] = say("ha ha ha ha!", "en+m3", 220, 70, effects=("tremolo", "9", "40"))
    fx["laugh2"] = say("hee hee hee!", "en+f2", 230, 85)
    fx["laugh3"] = say("ho ho ho!", "en+m7", 170, 20, effects=("reverb", "30"))

    fx["Start1"] = fanfare(["G4", "C5", "E5", "G5", "C6"])
    fx["Start2"] = mix((0, say("Let's play!", "en+m2", 160, 55)),
                       (0.05, tone(110, 0.5, "tri", release=0.3, level=0.2)))

    fx["TimedOut"] = seq(say("Time's up!", "en+m3", 155, 40), silence(0.05),
                         tone(note_freq("A3"), 0.6, "square", glide_to=note_freq("A2"), release=0.2,
                              level=0.3))
    fx["Stop"] = say("Stop!", "en+m4", 140, 35, effects=("overdrive", "10"))
    thump = tone(160, 0.3, "sine", attack=0.001, glide_to=40, decay=8, release=0.05, level=0.9)
    fx["Kick"] = seq(mix((0, thump), (0, noise(0.06, 11, level=0.4))), say("Get out!", "en+m1", 170, 30))

    fx["SZOLU1"] = say("Super Zoloo!", "en+m3", 150, 60, effects=("echo", "0.8", "0.7", "120", "0.3"))
    fx["SZOLU2"] = mix((0, say("Zoloo!", "en+f4", 130, 70)),
                       (0.0, chord(["C5", "E5", "G5"], 0.7, "bell", decay=3)))

    fx["Win1"] = fanfare(["C5", "E5", "G5", "C6"], step=0.1, hold=0.6)
    fx["Win2"] = say("You win!", "en+m3", 150, 55)
    fx["Win3"] = say("Victory!", "en+f3", 140, 60, effects=("reverb", "40"))
    fx["Win4"] = seq(chord(["C5", "E5", "G5"], 0.14, attack=0.01, release=0.03), silence(0.05),
                     chord(["F5", "A5", "C6"], 0.6, attack=0.01, release=0.3, vibrato=5))
    fx["Win5"] = say("Well played!", "en+m2", 155, 50)
    fx["Win6"] = seq(*[tone(note_freq(n), 0.06, "tri", level=0.5) for n in ["E6", "G6"] * 5],
                     chord(["C5", "G5", "C6", "E6"], 0.6, "bell", decay=3))
    fx["Win7"] = say("Champion!", "en+m7", 140, 45, effects=("echo", "0.8", "0.6", "90", "0.25"))

    fx["Lose1"] = sad_slide("G4", 4)
    fx["Lose2"] = say("Oh no!", "en+f2", 130, 40)
    fx["Lose3"] = say("You lose.", "en+m3", 140, 35)
    fx["Lose4"] = chord(["A3", "C4", "E4"], 1.0, "brass", attack=0.05, release=0.5, vibrato=4)
    fx["Lose5"] = say("Better luck next time.", "en+m1", 165, 45)
    fx["Lose6"] = melody([("E5", 0.09), ("D#5", 0.09), ("D5", 0.09), ("C#5", 0.09), ("C5", 0.4)], "square",
                         release=0.03, level=0.35)
    fx["Lose7"] = say("Game over.", "en+m4", 130, 30, effects=("reverb", "50"))
    fx["Lose8"] = say("Whoops!", "en+f3", 160, 70)

    fx["Click"] = mix((0, noise(0.012, 5, attack=0.0005, release=0.008, level=0.6)),
                      (0, tone(2400, 0.015, "sine", attack=0.0005, release=0.01, level=0.4)))
    fx["sel"] = tone(1320, 0.07, "tri", attack=0.002, release=0.03, level=0.5)

    fx["Loading1"] = say("Loading.", "en+m3", 150, 50)
    fx["Loading2"] = say("Get ready!", "en+f3", 160, 55)
    fx["Loading3"] = say("Shuffling the cards.", "en+m2", 165, 50)
    whoosh = sox(noise(0.8, 23, attack=0.3, release=0.4, level=0.6), "lowpass", "1500", "highpass", "200")
    fx["Loading4"] = mix((0, whoosh), (0.55, ding("C6", 0.5)))

    fx["Banned"] = seq(say("Banned!", "en+m4", 135, 30), silence(0.04),
                       tone(110, 0.45, "saw", release=0.05, level=0.35))
    return fx


def main():
    global TMP
    for tool in ("espeak-ng", "sox"):
        if not shutil.which(tool):
            sys.exit("make_effects.py needs %s (apt-get install %s)" % (tool, tool))
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Sounds")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        TMP = tmp
        for name, samples in effects().items():
            # A few milliseconds of fade at both ends keep the cut from clicking.
            fade = min(len(samples) // 4, int(0.004 * RATE))
            for i in range(fade):
                samples[i] *= i / fade
                samples[-1 - i] *= i / fade
            path = os.path.join(out, name + ".wav")
            write(path, samples)
            print("%-13s %5.2f s" % (name + ".wav", len(samples) / RATE))


if __name__ == "__main__":
    main()
