#!/usr/bin/env python3
"""`make bench`: every performance figure the game keeps an eye on, in one table.

Runs the release build's benchmarks, the render benchmark (`overtake --bench-render`) and the
start-up and memory measurements under a private X server, on two cores with two software
rasteriser threads, beside the floor of this machine (build/bench/minimal-gl: an SDL2 + GL
window that only clears and swaps). Prints the table and writes it, with the commands that made
it, to docs/performance.md.

  tools/bench_table.py [--phase-seconds 10] [--starts 5] [--out docs/performance.md]
"""
import argparse
import datetime
import json
import os
import platform
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB_HEADING = "## In a browser"
GAME = os.path.join(ROOT, "build/release/overtake")
BENCH = os.path.join(ROOT, "build/release/overtake_bench")
FLOOR = os.path.join(ROOT, "build/bench/minimal-gl")
PEER = "/usr/games/supertuxkart"  # the kart racer of the Debian package `supertuxkart`, a yardstick
TWO_CORES = ["taskset", "-c", "0,1"]
COMMANDS = []  # what made the figures, for the page


def note(cmd):
    """The command as the page shows it: paths from the repository, scratch directories as DIR."""
    text = " ".join(shlex.quote(c) for c in cmd).replace(ROOT + "/", "")
    COMMANDS.append(re.sub(r"/tmp/overtake-bench-[A-Za-z0-9_]+", "DIR", text))


def run(cmd, env, **kw):
    note(cmd)
    return subprocess.run(cmd, env=env, capture_output=True, text=True, **kw)


class Xvfb:
    """A private X server on a free display number, for as long as the measurements last."""

    def __enter__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def timed_start(cmd, env):
    """Wall time from exec to exit, and the peak resident memory, of one start."""
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - t0
    out, err = proc.stdout.read(), proc.stderr.read()
    proc.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_maxrss, out, err, proc.returncode


def benchmarks(env):
    # The window's benchmark runs in a process of its own: after the headless ones have played
    # for a while in the same process, SDL no longer reaches the X server.
    found_all = []
    for which in ("-BM_WindowRender", "BM_WindowRender"):
        r = run(TWO_CORES + [BENCH, "--benchmark_format=json", "--benchmark_filter=" + which], env)
        if r.returncode != 0:
            sys.exit("bench: the benchmarks failed:\n" + r.stderr[-2000:])
        found_all += json.loads(r.stdout)["benchmarks"]
    found = {}
    for b in found_all:
        parts = b["name"].split("/")
        name = parts[0] + ("/" + parts[1] if parts[0] == "BM_WindowRender" else "")
        if b.get("error_occurred"):
            print(f"bench: {b['name']}: {b.get('error_message')}", file=sys.stderr)
            continue
        found[name] = b
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--phase-seconds", type=float, default=10.0, help="each render benchmark phase")
    ap.add_argument("--starts", type=int, default=5, help="starts timed for the first presented frame")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs/performance.md"))
    args = ap.parse_args()
    for f in (GAME, BENCH, FLOOR):
        if not os.path.exists(f):
            sys.exit(f"bench: {f} is missing (make bench builds it)")

    rows = []  # (figure, value, goal or note)
    data_dir = tempfile.mkdtemp(prefix="overtake-bench-")
    with Xvfb() as x:
        env = dict(os.environ, DISPLAY=x.display, LP_NUM_THREADS="2", SDL_AUDIODRIVER="dummy")
        b = benchmarks(env)

        def bench_row(name, label, key, fmt, note=""):
            if name in b and key in b[name]:
                rows.append((label, fmt.format(b[name][key]), note))

        bench_row("BM_RunScene", "run scene, headless: simulated frames per second", "fps", "{:,.0f}", "goal 20,000")
        bench_row("BM_FrameLoop", "engine frame loop (1,000 behaviours): frames per second", "fps", "{:,.0f}")
        bench_row("BM_GarageIdleFrame", "garage, idle: frames per second", "fps", "{:,.0f}")
        for name, label in (("BM_RunScene", "run scene"), ("BM_RunControllerFrame", "run controller"),
                            ("BM_GarageIdleFrame", "garage, idle"), ("BM_GarageDragFrame", "garage, turntable drag"),
                            ("BM_BootSceneFrame", "boot scene"), ("BM_LoadingFakeRunFrame", "loading scene"),
                            ("BM_FrameLoop", "engine frame loop"), ("BM_ServicesFrame", "engine services")):
            bench_row(name, f"{label}: allocations per frame", "allocs_per_frame", "{:.3f}",
                      "contacts allocate; steady frames none" if name == "BM_RunScene" else "")
        bench_row("BM_GarageRunLoop", "garage-run-garage loop, autopilot: heap bytes kept per loop", "heap_bytes_per_loop",
                  "{:.0f}", "glibc bytes in use; a leak keeps the same bytes every loop")
        bench_row("BM_StreamingTraffic", "trigger detection, streaming traffic: allocations per step", "allocs_per_step", "{:.3f}")
        for name, label in (("BM_AllGameContent", "all game content"), ("BM_SoundClips", "sound clips"),
                            ("BM_Pictures", "pictures"), ("BM_CarModels", "car models")):
            bench_row(name, f"content generation, {label}: ms", "real_time", "{:.1f}")
        for q in (0, 2):
            bench_row(f"BM_WindowRender/{q}", f"window render benchmark, quality {q}: allocations per frame",
                      "allocs/frame", "{:.3f}")

        # Render frames per second, the game's scene beside the bare clear-and-swap floor.
        r = run(TWO_CORES + [GAME, "--bench-render", "--seconds", str(args.phase_seconds), "--data-dir", data_dir], env)
        phases = {}
        for line in r.stdout.splitlines():
            m = re.match(r"(quality \d|clear and swap)\s+(\d+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+(\d+)\s+(\d+)", line)
            if m:
                phases[m.group(1)] = m.groups()
        for phase in ("quality 0", "quality 2", "clear and swap"):
            if phase in phases:
                _, frames, fps, med, p99, tris, draws = phases[phase]
                rows.append((f"render, {phase}, 2 cores: fps (median / p99 frame ms)", f"{float(fps):.1f} ({med} / {p99})",
                             f"{int(tris):,} triangles, {draws} draws" if phase != "clear and swap" else "the game's own window"))
        m = re.search(r"cpu per frame, all threads: quality 0 ([\d.]+) ms, quality 2 ([\d.]+) ms, clear and swap ([\d.]+) ms",
                      r.stdout)
        if m:
            rows.append(("render, CPU per frame, all threads: quality 0 / 2 / clear and swap, ms",
                         f"{m.group(1)} / {m.group(2)} / {m.group(3)}", ""))
        m = re.search(r"texture uploads in the measured frames: quality 0 (\d+), quality 2 (\d+)", r.stdout)
        if m:
            rows.append(("render, texture uploads in the measured frames: quality 0 / 2", f"{m.group(1)} / {m.group(2)}",
                         "goal 0"))
        if not phases:
            rows.append(("render benchmark", "failed", (r.stderr or r.stdout)[-200:].strip()))
        m = re.search(r"3D pass settled at: quality 0 (\d+x\d+), quality 2 (\d+x\d+)", r.stdout)
        if m:
            rows.append(("render, 3D pass as dynamic resolution settled: quality 0 / 2", f"{m.group(1)} / {m.group(2)}",
                         "budgets 768x432 / 1280x720"))
        fr = run(TWO_CORES + [FLOOR, str(args.phase_seconds)], env)
        m = re.search(r"clear_swap_fps ([\d.]+)", fr.stdout)
        floor_fps = float(m.group(1)) if m else 0.0
        rows.append(("render, clear and swap, 2 cores: fps (minimal SDL2 + GL floor)", m.group(1) if m else "failed", ""))
        if floor_fps and "quality 0" in phases:
            rows.append(("render, quality 0 against the floor", f"{float(phases['quality 0'][2]) / floor_fps:.2f}x",
                         "goal 0.2x"))
        # The yardstick, in the same minutes on the same two cores: a 3D kart racer with every
        # effect it can turn off turned off, four karts, at the window size the game is measured at.
        if os.path.exists(PEER):
            home = tempfile.mkdtemp(prefix="overtake-bench-peer-")
            helptext = subprocess.run([PEER, "--help"], capture_output=True, text=True).stdout
            off = sorted(set(re.findall(r"--disable-[a-z-]+", helptext)))
            cmd = TWO_CORES + [PEER] + off + ["--screensize=1280x720", "--windowed", "--track=lighthouse", "--numkarts=4",
                                              "--profile-time=20"]
            pr = run(cmd, dict(env, HOME=home), timeout=1800)
            subprocess.run(["rm", "-rf", home])
            m = re.search(r"Average FPS: ([\d.]+)", pr.stdout + pr.stderr)
            peer_fps = float(m.group(1)) if m else 0.0
            rows.append(("render, SuperTuxKart 1.4, lighthouse, 4 karts, 1280x720, 2 cores: fps",
                         f"{peer_fps:.1f}" if peer_fps else "failed", "every --disable-* option"))
            for q, goal in (("quality 0", "goal 2x"), ("quality 2", "goal 1x")):
                if peer_fps and q in phases:
                    rows.append((f"render, {q} against SuperTuxKart", f"{float(phases[q][2]) / peer_fps:.2f}x", goal))

        # The first presented frame: exec to exit of a start that presents one frame, the game
        # beside the floor, the median of several starts; and the game's own count from its start.
        game_walls, floor_walls, shown = [], [], []
        for i in range(args.starts):
            cmd = TWO_CORES + [GAME, "--frames", "1", "--data-dir", data_dir, "--log", os.path.join(data_dir, "start.log")]
            if i == 0:
                note(cmd)
            wall, _, _, _, _ = timed_start(cmd, env)
            game_walls.append(wall)
            with open(os.path.join(data_dir, "start.log"), errors="replace") as f:
                m = re.search(r"First frame shown (\d+) ms", f.read())
                if m:
                    shown.append(int(m.group(1)))
            if i == 0:
                note(TWO_CORES + [FLOOR])
            wall, _, _, _, _ = timed_start(TWO_CORES + [FLOOR], env)
            floor_walls.append(wall)
        rows.append(("first presented frame, game: exec to exit of a one-frame start, ms",
                     f"{statistics.median(game_walls) * 1000:.0f}", f"median of {args.starts}"))
        if shown:
            rows.append(("first presented frame, game: its own count from its start, ms", f"{statistics.median(shown):.0f}", ""))
        rows.append(("first presented frame, minimal SDL2 + GL floor: exec to exit, ms",
                     f"{statistics.median(floor_walls) * 1000:.0f}", f"median of {args.starts}"))

        # Peak resident memory: the window playing a minute of real time, and the headless game
        # playing ten minutes of game time, both by the autopilot.
        cmd = TWO_CORES + [GAME, "--autopilot", "--seed", "1", "--seconds", "60", "--data-dir", data_dir + "/w"]
        note(cmd)
        _, rss, _, _, rc = timed_start(cmd, env)
        rows.append(("peak resident memory, window, 60 s of autopilot play: MB", f"{rss / 1024:.0f}" if rc == 0 else "failed", ""))
        _, rss_floor, _, _, _ = timed_start(TWO_CORES + [FLOOR, "1"], env)
        rows.append(("peak resident memory, minimal SDL2 + GL floor: MB", f"{rss_floor / 1024:.0f}", ""))
        cmd = [GAME, "--headless", "--autopilot", "--seed", "1", "--seconds", "600", "--data-dir", data_dir + "/h"]
        note(cmd)
        _, rss, _, _, rc = timed_start(cmd, env)
        rows.append(("peak resident memory, headless, 600 s of autopilot play: MB", f"{rss / 1024:.0f}" if rc == 0 else "failed", ""))
    subprocess.run(["rm", "-rf", data_dir])

    width = max(len(r[0]) for r in rows)
    vwidth = max(len(r[1]) for r in rows)
    table = "\n".join(f"{r[0]:<{width}}  {r[1]:>{vwidth}}  {r[2]}".rstrip() for r in rows)
    print(table)

    cpu = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            cpu = next(l.split(":", 1)[1].strip() for l in f if l.startswith("model name"))
    except (OSError, StopIteration):
        pass
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    md = ["# Performance", "",
          f"Measured by `make bench` on {when}: {cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}.",
          "Windowed figures run under Xvfb on two cores (`taskset -c 0,1`) with two software-rasteriser threads",
          "(`LP_NUM_THREADS=2`); the floor is `build/bench/minimal-gl`, an SDL2 + OpenGL 3.3 window that only clears",
          "and swaps. The machine is shared, so figures move by some per cent from run to run.", "",
          "| figure | value | note |", "|---|---:|---|"]
    md += [f"| {r[0]} | {r[1]} | {r[2]} |" for r in rows]
    md += ["", "Commands (each under `DISPLAY` of a private Xvfb, `LP_NUM_THREADS=2`, `SDL_AUDIODRIVER=dummy`):", "", "```"]
    md += COMMANDS + ["```", ""]
    # The browser's figures come from `make bench-web`, written by hand below their heading:
    # this table replaces only what comes before it.
    kept = ""
    try:
        with open(args.out) as f:
            old = f.read()
        at = old.find("\n" + WEB_HEADING)
        if at >= 0:
            kept = old[at + 1:]
    except OSError:
        pass
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "w") as f:
        f.write("\n".join(md))
        if kept:
            f.write("\n" + kept)
    print(f"bench: written to {os.path.relpath(args.out, ROOT)}")


if __name__ == "__main__":
    main()
