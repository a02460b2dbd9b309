#!/usr/bin/env python3
"""Moves each map's LAYOUT factor in make_waves.py until the greedy bot's
lives left follow target_lives() and `quillmere-sim balance` finds no fault.

  python3 content/tools/tune_waves.py [--sim build/apps/quillmere-sim] [--jobs N] [--rounds 10]

Each round writes the tables (make_waves.py), plays every level, and moves
the factor of each level outside its band (lives left within 1.5 below and 1
above the target): up (harder) when the bot keeps too many lives, down when
it loses the level or too many. A level's factor is bisected between the
last too easy and the last too hard value; where the bot's result jumps
from one side to the other (a wave held or broken by a hair) it keeps the
easier side. It stops at the first round without a fault, and rewrites only
the LAYOUT table of make_waves.py; commit the script and the tables it
wrote together. What a round cannot settle (a margin rising over a level
that jumped) is left for a hand to nudge: the balance run names it.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from maplib import ROOT  # noqa: E402
import make_waves  # noqa: E402

SCRIPT = os.path.join(ROOT, "content", "tools", "make_waves.py")
ROW = re.compile(r"^\| (\d)/(\d+) \| (\w+) \| (\d+) \| (\d+) \| (\d+) \| (\d+) \| (\w+) \| ([\d.]+) \|$")


def read_layout():
    text = open(SCRIPT).read()
    m = re.search(r"^LAYOUT = (\{.*?\})\n", text, re.S | re.M)
    return eval(m.group(1))  # the script's own literal


def write_layout(layout):
    text = open(SCRIPT).read()
    body = "{\n" + "".join("    (%d, %d): %.3f,\n" % (w, m, f)
                           for (w, m), f in sorted(layout.items()) if abs(f - 1) > 1e-9) + "}"
    text = re.sub(r"^LAYOUT = \{.*?\}\n", lambda _: "LAYOUT = " + body + "\n", text, count=1, flags=re.S | re.M)
    open(SCRIPT, "w").write(text)


def play(sim, jobs):
    subprocess.run([sys.executable, SCRIPT], check=True, stdout=subprocess.DEVNULL)
    run = subprocess.run([sim, "balance", "--jobs", str(jobs)], capture_output=True, text=True)
    levels = {}
    for line in run.stdout.splitlines():
        m = ROW.match(line)
        if m:
            levels[int(m.group(1)), int(m.group(2))] = (m.group(3), int(m.group(5)))
    faults = [l for l in run.stdout.splitlines() if l.startswith("FAULT")]
    return levels, faults, run.returncode


def main(argv):
    sim = os.path.join(ROOT, "build", "apps", "quillmere-sim")
    jobs, rounds = os.cpu_count() or 1, 10
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--sim":
            sim = args.pop(0)
        elif a == "--jobs":
            jobs = int(args.pop(0))
        elif a == "--rounds":
            rounds = int(args.pop(0))
        else:
            print(__doc__)
            return 2
    bounds = {}
    for n in range(rounds):
        levels, faults, code = play(sim, jobs)
        print("round %d: %d faults" % (n + 1, len(faults)))
        for f in faults:
            print("  " + f)
        if code == 0:
            return 0
        layout, moved = read_layout(), 0
        for (w, m), (result, lives) in sorted(levels.items()):
            if (w, m) in ((0, 0), (0, 1)):
                continue  # shipped with their own rows
            target = make_waves.target_lives(w, m)
            lo, hi = bounds.get((w, m), (None, None))
            f = layout.get((w, m), 1.0)
            if result != "win" or lives < target - 1.5:
                hi = f if hi is None else min(hi, f)
            elif lives > target + 1.0:
                lo = f if lo is None else max(lo, f)
            else:
                continue
            bounds[w, m] = (lo, hi)
            if lo is not None and hi is not None:
                nf = lo if hi / lo < 1.02 else (lo + hi) / 2
            else:
                nf = lo * 1.2 if lo is not None else hi * 0.9
            if round(nf, 3) != round(f, 3):
                layout[w, m] = round(nf, 3)
                moved += 1
        write_layout(layout)
        if moved == 0:
            break
    subprocess.run([sys.executable, SCRIPT], check=True, stdout=subprocess.DEVNULL)
    print("tune_waves: faults remain; nudge the named levels' LAYOUT factors by hand")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
