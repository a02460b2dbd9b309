"""A small offline synthesiser for the game's sound effects.

Pure Python and seeded, so a run writes the same samples every time: tones
that glide, noise through sweeping filters, plucked strings (Karplus-Strong),
simple FM bells, all shaped by envelopes and mixed into mono float lists.
"""
import math
import random
import struct
import wave

RATE = 44100


def n_samples(seconds):
    return max(0, int(round(seconds * RATE)))


class Clip:
    def __init__(self, seconds):
        self.s = [0.0] * n_samples(seconds)

    def add(self, samples, at=0.0, gain=1.0):
        start = n_samples(at)
        need = start + len(samples)
        if need > len(self.s):
            self.s.extend([0.0] * (need - len(self.s)))
        for i, v in enumerate(samples):
            self.s[start + i] += v * gain
        return self

    def peak(self):
        return max((abs(v) for v in self.s), default=0.0)

    def normalise(self, peak):
        p = self.peak()
        if p > 0:
            k = peak / p
            self.s = [v * k for v in self.s]
        return self

    def fade_tail(self, seconds=0.01):
        # A short fade at the end so a clip never stops on a step.
        n = min(len(self.s), n_samples(seconds))
        for i in range(n):
            self.s[len(self.s) - n + i] *= 1.0 - (i + 1) / n
        return self

    def write_wav(self, path):
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            frames = bytearray()
            for v in self.s:
                frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
            w.writeframes(bytes(frames))


# ---- envelopes: functions of (t, duration) -> level ----

def perc(attack=0.003, decay=0.2):
    """A hit: a quick rise and an exponential fall (decay = time to -60 dB)."""
    k = math.log(1000.0) / max(decay, 1e-4)

    def env(t, _d):
        if t < attack:
            return t / attack
        return math.exp(-(t - attack) * k)
    return env


def adsr(attack=0.01, decay=0.05, sustain=0.7, release=0.1):
    def env(t, d):
        if t < attack:
            lv = t / attack
        elif t < attack + decay:
            lv = 1.0 - (1.0 - sustain) * (t - attack) / decay
        else:
            lv = sustain
        rel_start = d - release
        if t > rel_start:
            lv *= max(0.0, (d - t) / release)
        return lv
    return env


def swell(peak_at=0.5):
    """Rises to a peak at the given fraction of the note, then falls."""
    def env(t, d):
        x = t / d
        if x < peak_at:
            return math.sin(0.5 * math.pi * x / peak_at)
        return math.cos(0.5 * math.pi * (x - peak_at) / (1.0 - peak_at))
    return env


def _glide(f0, f1, x, curve):
    if f1 is None or f1 == f0:
        return f0
    if curve == "exp":
        return f0 * (f1 / f0) ** x
    return f0 + (f1 - f0) * x


# ---- sources ----

def tone(freq, seconds, wave_kind="sine", end=None, env=None, curve="exp", vibrato=0.0, vib_rate=6.0):
    out = []
    n = n_samples(seconds)
    phase = 0.0
    env = env or adsr()
    for i in range(n):
        t = i / RATE
        x = i / max(1, n - 1)
        f = _glide(freq, end, x, curve)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * vib_rate * t)
        phase += f / RATE
        p = phase % 1.0
        if wave_kind == "sine":
            v = math.sin(2 * math.pi * p)
        elif wave_kind == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif wave_kind == "square":
            v = 1.0 if p < 0.5 else -1.0
            v *= 0.6
        elif wave_kind == "saw":
            v = (2 * p - 1) * 0.7
        else:
            raise ValueError(wave_kind)
        out.append(v * env(t, seconds))
    return out


def noise(seconds, seed, env=None, low=None, high=None, low_end=None, high_end=None):
    """Noise through a one-pole low-pass (low Hz, sweeping to low_end) and a
    one-pole high-pass (high Hz, sweeping to high_end); either may be None."""
    rnd = random.Random(seed)
    env = env or adsr()
    n = n_samples(seconds)
    out = []
    lp = 0.0
    hp_prev_in = 0.0
    hp = 0.0
    for i in range(n):
        t = i / RATE
        x = i / max(1, n - 1)
        v = rnd.uniform(-1.0, 1.0)
        if low:
            fc = _glide(low, low_end, x, "exp")
            a = 1.0 - math.exp(-2 * math.pi * fc / RATE)
            lp += a * (v - lp)
            v = lp
        if high:
            fc = _glide(high, high_end, x, "exp")
            rc = 1.0 / (2 * math.pi * fc)
            alpha = rc / (rc + 1.0 / RATE)
            hp = alpha * (hp + v - hp_prev_in)
            hp_prev_in = v
            v = hp
        out.append(v * env(t, seconds))
    return out


def resonant_noise(seconds, seed, freq, end=None, q=8.0, env=None):
    """Noise through a two-pole band-pass: windy, whistling or hissing."""
    rnd = random.Random(seed)
    env = env or adsr()
    n = n_samples(seconds)
    out = []
    y1 = y2 = 0.0
    for i in range(n):
        t = i / RATE
        x = i / max(1, n - 1)
        f = _glide(freq, end, x, "exp")
        w = 2 * math.pi * f / RATE
        r = math.exp(-w / (2 * q))
        b1 = 2 * r * math.cos(w)
        b2 = -r * r
        v = rnd.uniform(-1.0, 1.0) * (1 - r)
        y = v + b1 * y1 + b2 * y2
        y2, y1 = y1, y
        out.append(y * env(t, seconds) * 2.0)
    return out


def pluck(freq, seconds, seed, brightness=0.5, damping=0.996):
    """A plucked string: a bowstring's twang, a harp note."""
    rnd = random.Random(seed)
    period = max(2, int(RATE / freq))
    buf = [rnd.uniform(-1, 1) for _ in range(period)]
    # Darker pluck: smooth the initial burst.
    for _ in range(int((1 - brightness) * 4)):
        buf = [(buf[i] + buf[i - 1]) * 0.5 for i in range(period)]
    out = []
    n = n_samples(seconds)
    idx = 0
    for i in range(n):
        nxt = (idx + 1) % period
        v = buf[idx]
        buf[idx] = damping * 0.5 * (buf[idx] + buf[nxt])
        idx = nxt
        out.append(v)
    return out


def fm_bell(freq, seconds, ratio=3.5, index=4.0, decay=None, env=None):
    """A bell or a chime: a sine whose frequency is shaken by another."""
    env = env or perc(0.002, decay or seconds)
    out = []
    n = n_samples(seconds)
    for i in range(n):
        t = i / RATE
        e = env(t, seconds)
        mod = math.sin(2 * math.pi * freq * ratio * t) * index * e
        out.append(math.sin(2 * math.pi * freq * t + mod) * e)
    return out


def thump(freq, seconds, end=None, decay=None):
    """A low body hit: a sine that drops in pitch as it fades."""
    return tone(freq, seconds, "sine", end=end or freq * 0.4, env=perc(0.002, decay or seconds))


def crackle(seconds, seed, rate=300.0, env=None, low=6000):
    """Electric sparks: random clicks of filtered noise."""
    rnd = random.Random(seed)
    env = env or adsr()
    n = n_samples(seconds)
    out = [0.0] * n
    i = 0
    while i < n:
        i += int(rnd.expovariate(rate) * RATE) + 1
        length = rnd.randint(20, 220)
        amp = rnd.uniform(0.3, 1.0)
        lp = 0.0
        a = 1.0 - math.exp(-2 * math.pi * low / RATE)
        for k in range(length):
            if i + k >= n:
                break
            lp += a * (rnd.uniform(-1, 1) - lp)
            out[i + k] += lp * amp * (1 - k / length) * 2.5
    return [v * env(j / RATE, seconds) for j, v in enumerate(out)]


def distort(samples, drive=2.0):
    k = math.tanh(drive)
    return [math.tanh(v * drive) / k for v in samples]


def chord(freqs, seconds, wave_kind="triangle", env=None, spread=0.0):
    out = [0.0] * n_samples(seconds)
    for j, f in enumerate(freqs):
        part = tone(f, seconds - spread * j, wave_kind, env=env)
        start = n_samples(spread * j)
        for i, v in enumerate(part):
            out[start + i] += v / len(freqs)
    return out


def note(name):
    """Frequency of a note name such as 'A4', 'C#5', 'Bb3'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)
