#!/usr/bin/env python3
"""The soak: the explorer plays the sanitizer build headless for SECONDS of game time.

The explorer (`--explore`) first walks its tour of every screen and control, with the stand-in
advert network switched on by an ads.json of the soak's own, then plays on as the autopilot;
the game's rules are checked every frame meanwhile. Checks that the tour's coverage is whole,
that no rule broke (each break is printed with its seed, frame and the command that replays
it), that no sanitizer spoke, that resident memory after the warm-up grew by less than the
allowed share, and that the save record is sound at the end (the store passes SQLite's
integrity check, the game itself reads the record back, and its values are in range).
Prints what it measured; exit status 1 when a check fails.

  tools/soak.py --seconds 1200 --also-without-adverts   the soak of `make soak`
  tools/soak.py --seconds 420 --no-memory-check   the short one of `make test`
"""
import argparse
import json
import os
import re
import secrets
import shlex
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SANITIZER_WORDS = re.compile(r"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:|SUMMARY: ")
SAVE_KEY = "QuarvelStudio.kvq"
LOOP_LINE = "INFO: lvl Number"  # a run asked for from the garage
NOW = "2025-03-07T21:05:00Z"  # the device clock's start: the explorer moves it on by whole days
COVERAGE_LINE = "INFO: Explorer coverage: "
MISSED_LINE = "INFO: Explorer missed:"
BROKEN = re.compile(r"^ERROR: Rule broken at frame (\d+) \(seed (\d+)\): (.*?): (.*); replay: ")
RULE_EXIT = 5  # the game's exit status when a rule broke
WITHOUT_ADVERTS_SECONDS = 420  # the tour's length and some room
# Rules that a fault not yet mended on main still breaks: their breaks are printed, and the soak
# says they wait for that mend, but they do not fail it. Each entry goes once its mend lands.
AWAITING_MEND = {
}
# The stand-in network: adverts load within a second or two and play briefly, so that the tour
# sees them fail, play and pay.
ADS_SIMULATION = {"loadDelayMin": 0.5, "loadDelayMax": 1.5, "loadFailureChance": 0.1, "retryDelay": 1.0,
                  "showFailureChance": 0.05, "playbackFailureChance": 0.05, "interstitialSeconds": 0.5,
                  "rewardedSeconds": 1.0, "autoCloseSeconds": 30.0}


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def count_lines(path, prefix):
    try:
        with open(path, errors="replace") as f:
            return sum(1 for line in f if line.startswith(prefix))
    except OSError:
        return 0


def write_ads_json(data_dir):
    """Identifiers of the stand-in's form, new for every soak (they name no real account)."""
    def ident(letter):
        return letter + secrets.token_hex(7)[:13]
    ads = {"appId": ident("a"), "appKey": secrets.token_hex(17)[:33], "interstitialId": ident("b"),
           "rewardedId": ident("c"), "simulation": ADS_SIMULATION}
    path = os.path.join(data_dir, "ads.json")
    with open(path, "w") as f:
        json.dump(ads, f)
    os.chmod(path, 0o600)


def check_play(log, binary, work, problems):
    """The explorer's coverage and the rules, as the log tells them."""
    coverage, missed, broken = None, None, []
    try:
        with open(log, errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith(COVERAGE_LINE):
                    coverage = line[len(COVERAGE_LINE):]
                elif line.startswith(MISSED_LINE):
                    missed = line[len(MISSED_LINE):].strip()
                else:
                    m = BROKEN.match(line)
                    if m:
                        broken.append(m.groups())
    except OSError:
        pass
    if coverage is None:
        problems.append("the explorer reported no coverage")
    else:
        print(f"soak: explorer coverage: {coverage}")
    if missed:
        problems.append(f"the explorer missed:{' ' + missed}")
    if coverage is not None and "tour done" not in coverage:
        problems.append("the explorer's tour did not end in the time given")
    waiting = 0
    for frame, seed, rule, detail in broken:
        ads = os.path.join(work, "data", "ads.json")
        setup = f"mkdir NEW && cp {shlex.quote(ads)} NEW/ && " if os.path.exists(ads) else "mkdir NEW && "
        replay = (f"{setup}{shlex.quote(binary)} --headless --explore --seed {seed} --now {NOW} --data-dir NEW "
                  f"--frames {frame}")
        if rule in AWAITING_MEND:
            waiting += 1
            print(f"soak: rule broken at frame {frame} (seed {seed}), known and awaiting its mend "
                  f"({AWAITING_MEND[rule]}): {rule}: {detail}")
        else:
            problems.append(f"rule broken at frame {frame} (seed {seed}): {rule}: {detail}; replay: {replay}")
    held = "every rule held" if not broken else f"{len(broken) - waiting} rule breaks, {waiting} awaiting a mend"
    print(f"soak: rules: {held}")
    return broken


def explore_without_adverts(args, work, env, problems):
    """The tour once more where there are no adverts: the stranded player's free tank instead."""
    bare = os.path.join(work, "without-adverts")
    data_dir, log = os.path.join(bare, "data"), os.path.join(bare, "soak.log")
    os.makedirs(data_dir, mode=0o700, exist_ok=True)
    cmd = [args.binary, "--headless", "--explore", "--seed", args.seed, "--now", NOW, "--seconds",
           str(WITHOUT_ADVERTS_SECONDS), "--data-dir", data_dir, "--log", log]
    print("soak: without adverts:", " ".join(cmd), flush=True)
    run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace", env=env)
    spoke = [line for line in run.stderr.splitlines() if SANITIZER_WORDS.search(line)]
    if spoke:
        problems.append("without adverts, a sanitizer spoke: " + " | ".join(spoke[:5]))
    mine = []
    broken = check_play(log, args.binary, bare, mine)
    problems.extend("without adverts, " + p for p in mine)
    if run.returncode != 0 and not (run.returncode == RULE_EXIT and broken):
        problems.append(f"without adverts, the game exited with {run.returncode}")


def check_record(binary, data_dir, problems):
    store = os.path.join(data_dir, "prefs.sqlite3")
    db = sqlite3.connect(store)
    integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
    row = db.execute("SELECT type, value FROM prefs WHERE key = ?", (SAVE_KEY,)).fetchone()
    db.close()
    if integrity != "ok":
        problems.append(f"the store fails its integrity check: {integrity}")
    if row is None:
        problems.append("no save record at the end")
        return None
    if row[0] != "string":
        problems.append(f"the save record is stored as {row[0]}")
    got = subprocess.run([binary, "--data-dir", data_dir, "prefs", "get", SAVE_KEY], capture_output=True, text=True)
    if got.returncode != 0:
        problems.append(f"the game cannot read its own record back: {got.stderr.strip()}")
        return None
    try:
        record = json.loads(got.stdout)
    except ValueError as e:
        problems.append(f"the save record is not JSON: {e}")
        return None
    ranges = {"playerLevel_SR": (1, 10**6), "totalGemCount_SR": (0, 2**31 - 1), "totalFuelCount_SR": (0, 10**6),
              "totalTurtleCount_SR": (0, 10**6), "totalParachuteCount_SR": (0, 10**6), "qualityLevel_SR": (0, 5),
              "masterVolume_SR": (0, 1), "catagoryID_SR": (0, 4), "carIndex_SR": (0, 11)}
    for key, (lo, hi) in ranges.items():
        v = record.get(key)
        if not isinstance(v, (int, float)) or not lo <= v <= hi:
            problems.append(f"the save record's {key} is {v!r}, outside {lo}..{hi}")
    return record


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seconds", type=float, default=1200, help="game time to play")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build/debug-asan/overtake"))
    ap.add_argument("--seed", default="1")
    ap.add_argument("--warm-up", type=float, default=0.25, help="share of the play before memory is compared")
    ap.add_argument("--max-growth", type=float, default=1.0, help="allowed growth after the warm-up, in percent")
    ap.add_argument("--no-memory-check", action="store_true", help="report memory, do not judge it (short soaks)")
    ap.add_argument("--keep", help="keep the data directory and log here")
    ap.add_argument("--also-without-adverts", action="store_true",
                    help="then explore once more without adverts (a deployment that has none)")
    args = ap.parse_args()

    work = args.keep or tempfile.mkdtemp(prefix="overtake-soak-")
    os.makedirs(work, exist_ok=True)
    data_dir, log = os.path.join(work, "data"), os.path.join(work, "soak.log")
    err_path = os.path.join(work, "stderr")
    env = dict(os.environ)
    # The address sanitizer holds freed memory back (its quarantine) to catch use after free;
    # resident memory grows until the quarantine is full (16 MB took some 50 loops, 256 MB
    # would take hours). A small one still catches use of what was freed lately, and fills
    # within the warm-up, so what grows after it is the game's.
    env.setdefault("ASAN_OPTIONS", "quarantine_size_mb=1:halt_on_error=1:detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    os.makedirs(data_dir, mode=0o700, exist_ok=True)
    write_ads_json(data_dir)
    cmd = [args.binary, "--headless", "--explore", "--seed", args.seed, "--now", NOW, "--seconds", str(args.seconds),
           "--data-dir", data_dir, "--log", log]
    print("soak:", " ".join(cmd), flush=True)
    started = time.monotonic()
    samples = []  # (wall seconds, loops, rss kB)
    with open(err_path, "w") as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env)
        while proc.poll() is None:
            kb = rss_kb(proc.pid)
            if kb:
                samples.append((time.monotonic() - started, count_lines(log, LOOP_LINE), kb))
            time.sleep(0.5)
    wall = time.monotonic() - started
    with open(os.path.join(work, "memory.csv"), "w") as f:
        f.write("wall_s,runs_started,rss_kb\n")
        f.writelines(f"{t:.1f},{n},{kb}\n" for t, n, kb in samples)
    problems = []
    broken = check_play(log, args.binary, work, problems)
    # A broken rule has its own lines above; any other failure is the game's.
    if proc.returncode != 0 and not (proc.returncode == RULE_EXIT and broken):
        problems.append(f"the game exited with {proc.returncode}")
    with open(err_path, errors="replace") as f:
        spoke = [line.rstrip() for line in f if SANITIZER_WORDS.search(line)]
    if spoke:
        problems.append("a sanitizer spoke: " + " | ".join(spoke[:5]))
    loops = count_lines(log, LOOP_LINE)
    wins = count_lines(log, "INFO: Winner New Level: ")
    if loops < 2:
        problems.append(f"only {loops} runs were started")

    growth = per_loop = None
    if len(samples) >= 8:
        n = len(samples)
        warm = samples[int(n * args.warm_up):]
        head = [s[2] for s in warm[: max(3, len(warm) // 10)]]
        tail = [s[2] for s in warm[-max(3, len(warm) // 10):]]
        base, end = statistics.median(head), statistics.median(tail)
        growth = (end - base) * 100.0 / base
        loops_in = warm[-1][1] - warm[0][1]
        per_loop = (end - base) * 1024.0 / loops_in if loops_in > 0 else None
        peak = max(s[2] for s in samples)
        print(f"soak: resident memory after warm-up {base / 1024:.1f} MB, at the end {end / 1024:.1f} MB "
              f"({growth:+.2f} %), peak {peak / 1024:.1f} MB; "
              + (f"{per_loop:+.0f} bytes per garage-run-garage loop" if per_loop is not None else "no loops measured"))
        if not args.no_memory_check and growth >= args.max_growth:
            problems.append(f"resident memory grew {growth:.2f} % after the warm-up (allowed {args.max_growth} %)")
    elif not args.no_memory_check:
        problems.append("too short to judge memory")

    record = check_record(args.binary, data_dir, problems)
    if record:
        print(f"soak: save record sound: level {record.get('playerLevel_SR')}, gems {record.get('totalGemCount_SR')}, "
              f"fuel {record.get('totalFuelCount_SR')}")
    print(f"soak: {args.seconds:.0f} s of game time in {wall:.0f} s, {loops} runs started, {wins} won")
    if args.also_without_adverts:
        explore_without_adverts(args, work, env, problems)
    for p in problems:
        print("soak: FAILED:", p)
    if problems:
        print(f"soak: log and data kept in {work}")
        return 1
    if not args.keep:
        subprocess.run(["rm", "-rf", work])
    print("soak: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
