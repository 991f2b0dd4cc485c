#!/usr/bin/env python3
"""Synthesises the four default sounds as 16-bit mono WAV files at 44100 Hz.

Usage: make_sounds.py OUTPUT_FOLDER
start.wav: a short rising two-note chime. alarm.wav: a bright three-beep phrase that loops well.
back.wav: a soft, slowly breathing pad for the background. warn.wav: two soft falling notes, short
enough to be heard over the background sound without covering it. Only the standard library is needed.
"""
import math
import os
import struct
import sys
import wave

RATE = 44100


def bell(freq, start, length, volume, total):
    """A struck tone: quick attack, exponential decay, a touch of the octave."""
    out = [0.0] * total
    first = int(start * RATE)
    for i in range(int(length * RATE)):
        n = first + i
        if n >= total:
            break
        t = i / RATE
        envelope = min(1.0, t / 0.005) * math.exp(-t * 4.0)
        out[n] += volume * envelope * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))
    return out


def mix(*tracks):
    return [sum(samples) for samples in zip(*tracks)]


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 * 32767 / peak
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(s * scale)) for s in samples))


def start():
    total = int(0.9 * RATE)
    return mix(bell(659.25, 0.0, 0.9, 1.0, total), bell(987.77, 0.15, 0.75, 0.9, total))


def alarm():
    total = int(1.6 * RATE)
    notes = [(880.0, 0.0), (1174.66, 0.2), (880.0, 0.4)]
    return mix(*(bell(f, s, 0.6, 1.0, total) for f, s in notes))


def warn():
    total = int(0.7 * RATE)
    return mix(bell(1318.51, 0.0, 0.5, 0.8, total), bell(987.77, 0.18, 0.5, 0.8, total))


def back():
    total = int(4.0 * RATE)
    out = []
    for n in range(total):
        t = n / RATE
        breath = 0.55 + 0.45 * math.sin(2 * math.pi * t / 4.0 - math.pi / 2)  # one full breath per loop
        tone = sum(math.sin(2 * math.pi * f * t) / (k + 1) for k, f in enumerate((220.0, 277.18, 329.63)))
        out.append(breath * tone)
    return out


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, make in (("start", start), ("alarm", alarm), ("back", back), ("warn", warn)):
        write(os.path.join(out, name + ".wav"), make())
