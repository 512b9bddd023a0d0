#!/usr/bin/env python3
"""Writes the table's background music, Sounds/Music01.mid .. Music14.mid.

Every tune is composed here from a handful of parameters (tempo, key, mode,
chord progression, instruments, groove) and a fixed seed, so running the script
again gives the same files byte for byte. The melodies are made by a seeded
walk over chord and scale tones with a motif that comes back, which is enough to
sound like a tune without borrowing one.

Usage: make_music.py [output folder]   (default: Sounds/ at the repository root)
"""

import os
import random
import struct
import sys

PPQ = 96  # ticks per quarter note

# Scales as semitone steps from the key note.
MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}


# --------------------------------------------------------------------------
# A small Standard MIDI File writer (format 1, one track per part).


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes); order keeps note-offs before note-ons

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes([0xFF, kind]) + var_len(len(data)) + data))

    def program(self, tick, channel, program):
        self.events.append((tick, 1, bytes([0xC0 | channel, program])))

    def control(self, tick, channel, number, value):
        self.events.append((tick, 1, bytes([0xB0 | channel, number, value])))

    def note(self, tick, length, channel, pitch, velocity):
        pitch = max(0, min(127, pitch))
        velocity = max(1, min(127, velocity))
        self.events.append((tick, 2, bytes([0x90 | channel, pitch, velocity])))
        # A note-on of velocity 0 ends the note; with running status it costs 3 bytes.
        self.events.append((tick + max(1, length), 0, bytes([0x90 | channel, pitch, 0])))

    def encode(self):
        body = bytearray()
        last_tick = 0
        running = None
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += var_len(tick - last_tick)
            last_tick = tick
            status = data[0]
            if status < 0xF0 and status == running:
                body += data[1:]
            else:
                body += data
                running = status if status < 0xF0 else None
        body += b"\x00\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write_midi(path, tracks):
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    data += b"".join(t.encode() for t in tracks)
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


# --------------------------------------------------------------------------
# Composition.


class Song:
    def __init__(self, number, **p):
        self.number = number
        self.bpm = p["bpm"]
        self.key = p["key"]  # MIDI note of the key centre, around middle C
        self.mode = MODES[p["mode"]]
        self.beats = p.get("beats", 4)  # beats per bar (3 or 4)
        self.verse = p["verse"]  # chord degrees (1-based), one per bar
        self.bridge = p["bridge"]
        self.form = p.get("form", "AABA")
        self.lead = p["lead"]  # General MIDI programs, 0-based
        self.comp = p["comp"]
        self.bass = p["bass"]
        self.comp_style = p.get("comp_style", "pad")  # pad, arp, stab
        self.bass_style = p.get("bass_style", "root")  # root, walk, pulse
        self.drums = p.get("drums", "rock")  # rock, swing, half, march, none, heavy, light
        self.swing = p.get("swing", False)
        self.seventh = p.get("seventh", False)
        self.busy = p.get("busy", 0.5)  # 0 = long notes, 1 = many short ones
        self.seed = p.get("seed", number * 7919)


def chord_tones(song, degree):
    """Scale steps (0-based, may exceed 6) of the chord built on `degree`."""
    root = degree - 1
    tones = [root, root + 2, root + 4]
    if song.seventh:
        tones.append(root + 6)
    return tones


def step_to_pitch(song, step, octave_base):
    octave, index = divmod(step, 7)
    return octave_base + 12 * octave + song.mode[index]


RHYTHMS_4 = [  # in eighths, each sums to 8
    [2, 2, 2, 2],
    [3, 1, 2, 2],
    [2, 1, 1, 2, 2],
    [1, 1, 2, 1, 1, 2],
    [4, 2, 2],
    [2, 2, 4],
    [3, 3, 2],
    [1, 1, 1, 1, 2, 2],
    [6, 2],
]
RHYTHMS_3 = [[2, 2, 2], [3, 1, 2], [4, 2], [2, 1, 1, 2], [1, 1, 2, 2], [6]]


def pick_rhythm(song, rng, cadence):
    table = RHYTHMS_4 if song.beats == 4 else RHYTHMS_3
    if cadence:
        return [2 * song.beats - 2, 2] if rng.random() < 0.5 else [2 * song.beats]
    weights = []
    for r in table:
        density = len(r) / (2 * song.beats)
        weights.append(1.0 + 3.0 * (1 - abs(density - song.busy)))
    return rng.choices(table, weights)[0]


def make_phrase(song, rng, chords, start_step):
    """One melodic line over `chords` (one per bar): list of (eighth offset, eighths, step)."""
    notes = []
    step = start_step
    at = 0
    for bar, degree in enumerate(chords):
        last = bar == len(chords) - 1
        tones = chord_tones(song, degree)
        rhythm = pick_rhythm(song, rng, cadence=last)
        for i, length in enumerate(rhythm):
            strong = i == 0 or length >= 3
            if strong:
                # Land on the chord tone nearest to where the line is.
                candidates = [t + 7 * o for t in tones for o in (-1, 0, 1)]
                step = min(candidates, key=lambda c: (abs(c - step), rng.random()))
            else:
                move = rng.choice([-2, -1, -1, 1, 1, 2, 0, 3, -3])
                step += move
            step = max(-2, min(11, step))
            if last and i == len(rhythm) - 1:
                step = min([tones[0] + 7 * o for o in (0, 1)], key=lambda c: abs(c - step))
            if rng.random() < 0.08 and not strong:
                at += length  # a breath
                continue
            notes.append((at, length, step))
            at += length
    return notes


def vary(song, rng, phrase):
    """The same phrase with a few notes moved: it comes back recognisably."""
    out = []
    for at, length, step in phrase:
        if rng.random() < 0.2:
            step += rng.choice([-1, 1])
        out.append((at, length, step))
    return out


def compose(song):
    rng = random.Random(song.seed)
    eighth = PPQ // 2
    bar_eighths = 2 * song.beats
    bar_ticks = bar_eighths * eighth

    lead, comp, bass, drums, tempo = Track(), Track(), Track(), Track(), Track()
    micros = int(60_000_000 / song.bpm)
    tempo.meta(0, 0x51, struct.pack(">I", micros)[1:])
    tempo.meta(0, 0x58, bytes([song.beats, 2, 24, 8]))
    lead.program(0, 0, song.lead)
    comp.program(0, 1, song.comp)
    bass.program(0, 2, song.bass)
    lead.control(0, 0, 7, 110)
    comp.control(0, 1, 7, 72)
    bass.control(0, 2, 7, 100)
    lead.control(0, 0, 91, 50)  # some room
    comp.control(0, 1, 91, 60)
    comp.control(0, 1, 10, 44)  # comp a little left, lead in the middle
    bass.control(0, 2, 10, 70)

    verse_a = make_phrase(song, rng, song.verse, 4)
    verse_a2 = vary(song, rng, verse_a)
    bridge_b = make_phrase(song, rng, song.bridge, 6)

    sections = []
    for name in song.form:
        if name == "A":
            sections.append((song.verse, verse_a if not sections else verse_a2))
        else:
            sections.append((song.bridge, bridge_b))
    # The last section ends on the tonic: replay the first verse exactly.
    sections[-1] = (sections[-1][0], verse_a if sections[-1][0] is song.verse else sections[-1][1])

    lead_base = song.key + 12 if song.key < 60 else song.key
    bar = 0
    for chords, phrase in sections:
        start = bar * bar_ticks
        for at, length, step in phrase:
            tick = start + at * eighth
            if song.swing and at % 2 == 1:
                tick += eighth // 3
            vel = 96 if at % song.beats == 0 else 84
            vel += rng.randint(-6, 6)
            lead.note(tick, length * eighth - 6, 0, step_to_pitch(song, step, lead_base), vel)
        for i, degree in enumerate(chords):
            play_bar(song, rng, comp, bass, (bar + i) * bar_ticks, degree, eighth, bar_eighths)
        bar += len(chords)

    # Final chord: two bars of the tonic, held.
    end = bar * bar_ticks
    for step in chord_tones(song, 1)[:3]:
        comp.note(end, 2 * bar_ticks - 12, 1, step_to_pitch(song, step, song.key - 12), 70)
    bass.note(end, 2 * bar_ticks - 12, 2, song.key - 24, 96)
    lead.note(end, 2 * bar_ticks - 12, 0, lead_base, 90)

    if song.drums != "none":
        drum_track(song, rng, drums, bar, eighth, bar_eighths)
        drums.note(end, PPQ * 2, 9, 49, 100)  # closing cymbal
        drums.note(end, PPQ, 9, 36, 110)
        return [tempo, lead, comp, bass, drums]
    return [tempo, lead, comp, bass]


def play_bar(song, rng, comp, bass, start, degree, eighth, bar_eighths):
    tones = chord_tones(song, degree)
    low = song.key - 12
    pitches = [step_to_pitch(song, t, low) for t in tones]
    bar_ticks = bar_eighths * eighth
    if song.comp_style == "pad":
        for p in pitches:
            comp.note(start, bar_ticks - 8, 1, p, 64)
    elif song.comp_style == "arp":
        order = pitches + [pitches[1] + 12, pitches[0] + 12]
        for i in range(bar_eighths):
            comp.note(start + i * eighth, eighth * 2, 1, order[i % len(order)], 60 + (8 if i == 0 else 0))
    else:  # stab: short chords on the off-beats
        for i in range(1, bar_eighths, 2):
            tick = start + i * eighth + (eighth // 3 if song.swing else 0)
            for p in pitches:
                comp.note(tick, eighth - 6, 1, p, 66)

    root = step_to_pitch(song, tones[0], song.key - 24)
    fifth = step_to_pitch(song, tones[2], song.key - 24)
    beat = 2 * eighth
    if song.bass_style == "root":
        bass.note(start, beat * 2 - 6, 2, root, 100)
        bass.note(start + beat * 2, beat * (song.beats - 2) - 6, 2, fifth if song.beats == 4 else root, 92)
    elif song.bass_style == "walk":
        walk = [tones[0], tones[1], tones[2], tones[2] + 1][: song.beats]
        for i, s in enumerate(walk):
            bass.note(start + i * beat, beat - 6, 2, step_to_pitch(song, s, song.key - 24), 96 - 4 * i)
    else:  # pulse: steady eighths on the root
        for i in range(bar_eighths):
            pitch = root if i % 4 != 3 else fifth
            bass.note(start + i * eighth, eighth - 8, 2, pitch, 90 if i % 2 == 0 else 78)


KICK, SNARE, HAT, OPEN_HAT, RIDE, TOM_LO, TOM_HI, TAMB, SHAKER = 36, 38, 42, 46, 51, 45, 50, 54, 70


def drum_track(song, rng, drums, bars, eighth, bar_eighths):
    style = song.drums
    for b in range(bars):
        start = b * bar_eighths * eighth
        fill = b % 8 == 7
        for i in range(bar_eighths):
            tick = start + i * eighth
            if song.swing and i % 2 == 1:
                tick += eighth // 3
            beat, off = divmod(i, 2)
            if style in ("rock", "heavy"):
                if off == 0 and beat % 2 == 0:
                    drums.note(tick, eighth, 9, KICK, 104 if style == "heavy" else 96)
                if off == 0 and beat % 2 == 1:
                    drums.note(tick, eighth, 9, SNARE, 100)
                if style == "heavy" and off == 1 and beat == 3:
                    drums.note(tick, eighth, 9, KICK, 90)
                drums.note(tick, eighth, 9, HAT, 70 if off else 84)
            elif style == "swing":
                if off == 0:
                    drums.note(tick, eighth, 9, RIDE, 80)
                if off == 1 and beat % 2 == 1:
                    drums.note(tick, eighth, 9, RIDE, 64)
                if off == 0 and beat % 2 == 1:
                    drums.note(tick, eighth, 9, 44, 70)  # pedal hat
                if off == 0 and beat == 0:
                    drums.note(tick, eighth, 9, KICK, 70)
            elif style == "half":
                if i == 0:
                    drums.note(tick, eighth, 9, KICK, 96)
                if i == bar_eighths // 2:
                    drums.note(tick, eighth, 9, SNARE, 92)
                if off == 0:
                    drums.note(tick, eighth, 9, HAT, 66)
            elif style == "march":
                if off == 0:
                    drums.note(tick, eighth, 9, SNARE, 86 if beat == 0 else 70)
                if beat == 0 and off == 0:
                    drums.note(tick, eighth, 9, 35, 100)
            elif style == "light":
                if off == 0 and beat == 0:
                    drums.note(tick, eighth, 9, KICK, 80)
                drums.note(tick, eighth, 9, SHAKER, 60 if off else 72)
                if off == 1 and beat % 2 == 1:
                    drums.note(tick, eighth, 9, TAMB, 60)
        if fill and style not in ("light", "none"):
            last_beat = start + (bar_eighths - 2) * eighth
            for j, tom in enumerate((TOM_HI, TOM_HI, TOM_LO, TOM_LO)):
                drums.note(last_beat + j * eighth // 2, eighth // 2, 9, tom, 90)


SONGS = [
    Song(1, bpm=92, key=60, mode="mixolydian", verse=[1, 1, 1, 1, 4, 4, 1, 1, 5, 4, 1, 5],
         bridge=[4, 4, 1, 1], form="AAB", lead=66, comp=4, bass=32, comp_style="stab",
         bass_style="walk", drums="swing", swing=True, seventh=True, busy=0.55),
    Song(2, bpm=78, key=64, mode="minor", verse=[1, 4, 1, 5], bridge=[6, 7, 1, 5],
         lead=60, comp=48, bass=32, comp_style="pad", drums="half", busy=0.3),
    Song(3, bpm=112, key=62, mode="major", verse=[1, 5, 6, 4], bridge=[4, 5, 3, 6],
         lead=0, comp=16, bass=33, comp_style="pad", drums="rock", busy=0.55),
    Song(4, bpm=118, key=65, mode="major", verse=[1, 4, 5, 1], bridge=[4, 1, 2, 5],
         lead=114, comp=12, bass=33, comp_style="stab", drums="light", busy=0.6),
    Song(5, bpm=104, key=64, mode="harmonic", verse=[1, 1, 6, 6], bridge=[4, 4, 5, 5],
         lead=26, comp=61, bass=34, comp_style="stab", bass_style="pulse", drums="rock", busy=0.45),
    Song(6, bpm=132, key=62, mode="minor", beats=3, verse=[1, 4, 5, 1], bridge=[3, 7, 4, 5],
         form="AABAABA", lead=71, comp=21, bass=32, comp_style="stab", drums="none", busy=0.6),
    Song(7, bpm=150, key=62, mode="dorian", beats=3, verse=[1, 7, 1, 5], bridge=[4, 1, 7, 1],
         form="AABAABA", lead=40, comp=21, bass=43, comp_style="stab", drums="march", busy=0.65),
    Song(8, bpm=100, key=67, mode="major", verse=[1, 4, 1, 5], bridge=[6, 4, 2, 5],
         lead=12, comp=24, bass=32, comp_style="stab", drums="light", swing=True, busy=0.5),
    Song(9, bpm=88, key=57, mode="dorian", verse=[1, 4, 1, 7], bridge=[3, 4, 5, 5],
         lead=73, comp=46, bass=32, comp_style="arp", drums="none", busy=0.4),
    Song(10, bpm=144, key=52, mode="phrygian", verse=[1, 1, 2, 1], bridge=[6, 7, 6, 5],
         form="AABABA", lead=30, comp=29, bass=34, comp_style="stab", bass_style="pulse",
         drums="heavy", busy=0.55),
    Song(11, bpm=100, key=60, mode="major", verse=[1, 5, 4, 5], bridge=[6, 3, 4, 5],
         lead=56, comp=48, bass=47, comp_style="pad", drums="march", busy=0.4),
    Song(12, bpm=84, key=50, mode="minor", verse=[1, 1, 6, 7], bridge=[4, 5, 1, 1],
         lead=57, comp=49, bass=58, comp_style="pad", bass_style="pulse", drums="heavy", busy=0.35),
    Song(13, bpm=96, key=62, mode="dorian", verse=[1, 7, 4, 1], bridge=[3, 4, 7, 1],
         lead=68, comp=24, bass=32, comp_style="arp", drums="light", busy=0.45),
    Song(14, bpm=112, key=64, mode="mixolydian", verse=[1, 7, 4, 1], bridge=[4, 5, 7, 1],
         lead=75, comp=104, bass=32, comp_style="arp", drums="light", busy=0.6),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Sounds")
    os.makedirs(out, exist_ok=True)
    for song in SONGS:
        path = os.path.join(out, "Music%02d.mid" % song.number)
        size = write_midi(path, compose(song))
        print("%s  %5d bytes" % (os.path.basename(path), size))


if __name__ == "__main__":
    main()
