#!/usr/bin/env python3
"""The difficulty curve as the autopilot meets it: its win rate and run length by player level.

For every level and seed, a fresh data directory gets a save record at that level (the rest of
the profile is a new player's), and the release build's autopilot plays headless from the boot
screen: it accepts the gates, starts a run from the garage and drives it. The first run's end
is read from the log ("Winner New Level: N" or "Run over: ...") with its "Run score" line.
Levels 1 to 3 always open the track after the one before; from level 4 on the garage deals one
of the three at random, as for a player.

  tools/difficulty_table.py [--levels 1-10] [--seeds 8] [--jobs 6] [--game build/release/overtake]
"""
import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAVE_KEY = "QuarvelStudio.kvq"
METRES_PER_UNIT = 1.4
# A level-10 mission can ask for 190 gems: a few minutes of road, with room for the pauses.
SECONDS = 900


def play(game, level, seed):
    with tempfile.TemporaryDirectory(prefix="overtake-curve-") as data:
        record = json.dumps({"playerLevel_SR": level})
        subprocess.run([game, "--data-dir", data, "prefs", "set", SAVE_KEY, "string", record],
                       check=True, stdout=subprocess.DEVNULL)
        log = os.path.join(data, "run.log")
        subprocess.run([game, "--headless", "--autopilot", "--seed", str(seed), "--data-dir", data,
                        "--seconds", str(SECONDS), "--log", log],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    track = re.search(r"lvl Number(\d+)", text)
    # The first run that ends counts. The autopilot now and then leaves a long run for the
    # garage and starts another at the same level (leaving raises nothing); such runs are
    # counted apart, as "left", and the next run at that level stands in.
    end = re.search(r"INFO: (Winner New Level: \d+|Run over: [^\n|]*)", text)
    score = re.search(r"Run score: (\d+) \| metres: (\d+)", text)
    left = text.count("ChangeScreens(garage)", 0, end.start() if end else len(text))
    return {
        "level": level,
        "seed": seed,
        "track": int(track.group(1)) if track else None,
        "won": bool(end and end.group(1).startswith("Winner")),
        "ended": bool(end),
        "why": end.group(1) if end else "no end within the time",
        "left": left,
        "metres": int(score.group(2)) if score else 0,
    }


def levels(text):
    lo, _, hi = text.partition("-")
    return range(int(lo), int(hi or lo) + 1)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--levels", default="1-10")
    ap.add_argument("--seeds", type=int, default=8)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/overtake"))
    ap.add_argument("--runs", action="store_true", help="also list every run")
    args = ap.parse_args()

    jobs = [(lv, s) for lv in levels(args.levels) for s in range(args.first_seed, args.first_seed + args.seeds)]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda j: play(args.game, *j), jobs))

    if args.runs:
        for r in results:
            print(f"level {r['level']:2} seed {r['seed']:3} track {r['track']} {'WIN ' if r['won'] else 'FAIL'} "
                  f"{r['metres']:6} m  {r['why']}")
    print("| level | runs ended | runs left | won | win rate | median length (m) | shortest | longest | fails: armour / off road |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---|")
    for lv in levels(args.levels):
        everyone = [r for r in results if r["level"] == lv]
        rs = [r for r in everyone if r["ended"]]
        left = sum(r["left"] for r in everyone)
        if not rs:
            print(f"| {lv} | 0 | {left} | | | | | | |")
            continue
        won = sum(r["won"] for r in rs)
        metres = [r["metres"] for r in rs]
        armour = sum("armour" in r["why"] for r in rs)
        off = sum("off the road" in r["why"] for r in rs)
        print(f"| {lv} | {len(rs)} | {left} | {won} | {100 * won / len(rs):.0f} % | {statistics.median(metres):.0f} | "
              f"{min(metres)} | {max(metres)} | {armour} / {off} |")
    unended = [r for r in results if not r["ended"]]
    if unended:
        print(f"{len(unended)} runs did not end within {SECONDS} s", file=sys.stderr)


if __name__ == "__main__":
    main()
