#!/usr/bin/python3
"""Records the game's sound through SDL's disk audio driver and checks the mix.

Three scripted sessions in a window under Xvfb (the release build by default):
  settings  the garage, its settings screen opened and left: the music must play at one level
  run       a run: normal driving, the brake held 2 s, a turtle, a skid, then driving on to 64 s
  autopilot 90 s of the autopilot from the garage, the loudest mix the game makes on its own

and from the recordings:
  - the engine's firing note at full speed and under the brake (at least 1.3x apart), and the
    same ratio again from the shift of the engine's whole spectrum, which no octave slip fools;
  - the share of the engine's energy above 150 Hz at both speeds (a phone plays from there);
  - samples at full scale (there must be none) and the peak, in every recording;
  - the music's level before, during and after the settings screen.

    /usr/bin/python3 tools/sound_check.py [--game build/release/overtake] [--out DIR]
    /usr/bin/python3 tools/sound_check.py --analyse DIR   # the recordings of an earlier run

It exits 1 when a check fails. Needs python3-numpy and xvfb-run.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import numpy as np
except ImportError:
    sys.exit("sound_check: needs numpy (apt-get install -y python3-numpy; run with /usr/bin/python3)")

RATE = 44100
CHANNELS = 1  # the mixer's bus is one channel: every sound is mono

# A player who has accepted the privacy popup, with two turtles and a parachute. The volume is
# set per session: 0.3 for the settings screen (where it once doubled the music), full for the
# others, where a mix would clip if it could.
RECORD = {
    "carIndex_SR": 0, "catagoryID_SR": 0, "isTiltControl_SR": False, "isVibration_SR": True,
    "lastPlayTimeDate_SR": "1/1/2026 12:00:00 PM", "masterVolume_SR": 0.3, "playerLevel_SR": 1,
    "qualityLevel_SR": 0, "rewardAdTimeDate_SR": "1/1/2024 12:00:00 AM", "totalArmour_SR": 1.0,
    "totalFuelCount_SR": 11, "totalGemCount_SR": 200, "totalParachuteCount_SR": 1,
    "totalTurtleCount_SR": 2, "unlockChecks_SR": {},
}

# Times are seconds of real time since the game started.
SETTINGS_SCRIPT = """\
4.0  press MainMenuGarage.ChangeScreen(setting)
10.0 key Escape down
10.1 key Escape up
"""
SETTINGS_WINDOWS = {"before": (1.0, 4.3), "open": (5.0, 10.3), "after": (11.0, 15.8)}

RUN_SCRIPT = """\
# the mission card stands for 2.8 s; then normal driving (a first run's mission of gems is met
# after about 25 s in the middle lane, so the rest comes before that)
8.0  down GameController.StartSkiding(true)
10.0 up GameController.StartSkiding(true)
12.0 press GameController.Btn_Steady
12.5 press GameController.Btn_Turtle
18.5 down GameController.Btn_Turn_Down(1)
19.3 up GameController.Btn_Turn_Down(1)
19.5 down GameController.Btn_Turn_Down(-1)
20.3 up GameController.Btn_Turn_Down(-1)
# brake and skid at once, the loudest the car gets
21.0 down GameController.StartSkiding(true)
21.1 down GameController.Btn_Turn_Down(1)
21.7 up GameController.Btn_Turn_Down(1)
21.8 down GameController.Btn_Turn_Down(-1)
22.3 up GameController.Btn_Turn_Down(-1)
22.4 up GameController.StartSkiding(true)
"""
# Windows in the recording, which starts about half a second after the script's clock.
RUN_WINDOWS = {"full speed": (4.5, 8.0), "brake": (9.0, 10.4), "turtle": (14.0, 17.5)}


def record(game, out, name, scene, seconds, script=None, extra=(), volume=1.0):
    data = os.path.join(out, name + "-data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    for key, kind, value in (("pp", "int", "1"), ("privacyAccepted", "int", "1"),
                             ("QuarvelStudio.kvq", "string", json.dumps(dict(RECORD, masterVolume_SR=volume), separators=(",", ":")))):
        subprocess.run([game, "prefs", "set", key, kind, value, "--data-dir", data], check=True,
                       stdout=subprocess.DEVNULL)
    raw = os.path.join(out, name + ".f32")
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", game, "--scene", str(scene), "--seconds",
           str(seconds), "--seed", "7", "--data-dir", data, "--log", os.path.join(out, name + ".log")]
    if script:
        path = os.path.join(out, name + ".script")
        with open(path, "w") as f:
            f.write(script)
        cmd += ["--script", path]
    cmd += list(extra)
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw, LP_NUM_THREADS="2")
    print("recording", name, "...", flush=True)
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("sound_check: the %s session ended with %d:\n%s" % (name, done.returncode, done.stderr[-2000:]))


SAMPLE_FORMAT = "f32"  # what the game's mixer hands the device; "s16" for a build that mixed 16-bit samples


def load(out, name):
    path = os.path.join(out, name + ".f32")
    if SAMPLE_FORMAT == "s16":
        s = np.fromfile(path, dtype="<i2").astype(np.float32) / 32768.0
    else:
        s = np.fromfile(path, dtype="<f4")
    return s[: len(s) // CHANNELS * CHANNELS].reshape(-1, CHANNELS)


def cut(samples, window):
    a, b = (int(t * RATE) for t in window)
    return samples[a:b].mean(axis=1)


def spectrum(mono, pad=8):
    n = len(mono)
    size = 1 << int(np.ceil(np.log2(n * pad)))
    mag = np.abs(np.fft.rfft(mono * np.hanning(n), size))
    return mag, RATE / size


def at(mag, hz_per_bin, freqs):
    """Magnitude at each frequency: the largest bin within half a bin of resolution either way."""
    idx = np.round(np.asarray(freqs) / hz_per_bin).astype(int)
    return np.maximum.reduce([mag[np.clip(idx + d, 0, len(mag) - 1)] for d in (-2, -1, 0, 1, 2)])


def comb_note(mono, low, high, top):
    """The comb of harmonics that stands out most, on average per tooth, against the comb halfway
    between its teeth: a comb at half the note scores its empty gaps, one at twice the note the
    odd harmonics in between."""
    mag, hz = spectrum(mono)
    best, best_f = -np.inf, 0.0
    for f in np.arange(low, high, 0.1):
        k = np.arange(1, int(top / f) + 1)
        score = at(mag, hz, k * f).mean() - at(mag, hz, (k - 0.5) * f).mean()
        if score > best:
            best, best_f = score, f
    return best_f


def firing_note(mono, low=40.0, high=160.0, top=2000.0, piece=0.5):
    """The engine's firing note: the median of the comb's answer over half-second pieces (short
    enough that a note that wavers a little still lines up with the comb's teeth)."""
    n = int(piece * RATE)
    notes = [comb_note(mono[i:i + n], low, high, top) for i in range(0, len(mono) - n + 1, n)]
    return float(np.median(notes))


def lin_spectrum(mono, lo=150.0, hi=2500.0, points=4000):
    mag, hz = spectrum(mono, pad=2)
    grid = np.exp(np.linspace(np.log(lo), np.log(hi), points))
    v = at(mag, hz, grid)
    return grid, v - v.mean()


def spectral_ratio(high, low):
    """How many times higher the `high` window's spectrum sits than the `low` one's: the shift,
    on a log-frequency axis, that best lines the two up. The music plays in both unshifted; the
    engine, louder, decides."""
    grid, a = lin_spectrum(high)
    _, b = lin_spectrum(low)
    step = np.log(grid[1] / grid[0])
    best, best_s = -np.inf, 0
    for s in range(0, int(np.log(3.0) / step)):  # b shifted up by s steps against a
        x, y = a[s:], b[: len(b) - s]
        c = np.dot(x, y) / np.sqrt(np.dot(x, x) * np.dot(y, y))
        if c > best:
            best, best_s = c, s
    return float(np.exp(best_s * step))


def share_above(mono, note, edge=150.0, top=4000.0):
    """Of the energy at the engine's partials (every half order of its firing note), the share above `edge`."""
    mag, hz = spectrum(mono)
    freqs = np.arange(1, int(top / (note / 2)) + 1) * note / 2
    power = at(mag, hz, freqs) ** 2
    return float(power[freqs >= edge].sum() / power.sum())


def db(x):
    return 20.0 * np.log10(max(float(x), 1e-12))


def analyse(out):
    ok = True
    report = {}

    def check(name, passed, text):
        nonlocal ok
        ok &= bool(passed)
        print("%-4s %s" % ("ok" if passed else "FAIL", text))
        report[name] = text

    run = load(out, "run")
    full, brake, turtle = (cut(run, RUN_WINDOWS[w]) for w in ("full speed", "brake", "turtle"))
    f_full, f_brake, f_turtle = firing_note(full), firing_note(brake), firing_note(turtle)
    shift, shift_turtle = spectral_ratio(full, brake), spectral_ratio(full, turtle)
    check("note", f_full >= 1.3 * f_brake,
          "engine firing note: %.1f Hz at full speed, %.1f Hz under the brake (%.2fx), %.1f Hz at half speed (%.2fx)"
          % (f_full, f_brake, f_full / f_brake, f_turtle, f_full / f_turtle))
    check("shift", shift >= 1.3, "the whole engine spectrum sits %.2fx higher at full speed than under the brake, %.2fx"
          " higher than at half speed" % (shift, shift_turtle))
    for label, mono, note in (("full speed", full, f_full), ("brake", brake, f_brake), ("half speed", turtle, f_turtle)):
        share = share_above(mono, note)
        check("energy " + label, share > 0.5, "engine energy above 150 Hz at %s: %.0f %%" % (label, 100 * share))

    for name in ("run", "autopilot", "settings"):
        if not os.path.exists(os.path.join(out, name + ".f32")):
            continue
        s = load(out, name)
        peak = float(np.abs(s).max()) if len(s) else 0.0
        clipped = int((np.abs(s) >= (32767 / 32768.0 if SAMPLE_FORMAT == "s16" else 1.0)).sum())
        check("clip " + name, clipped == 0 and len(s) > 0,
              "%s: %.1f s recorded, peak %.2f dBFS, %d samples at full scale" % (name, len(s) / RATE, db(peak), clipped))

    settings = load(out, "settings")
    levels = {w: db(np.sqrt(np.mean(cut(settings, SETTINGS_WINDOWS[w]) ** 2))) for w in SETTINGS_WINDOWS}
    spread = max(levels.values()) - min(levels.values())
    check("music", spread < 1.5,
          "garage music at volume 0.3: %.1f dBFS before the settings screen, %.1f while open, %.1f after (spread %.1f dB)"
          % (levels["before"], levels["open"], levels["after"], spread))
    with open(os.path.join(out, "sound-check.json"), "w") as f:
        json.dump(report, f, indent=1)
    return ok


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default="build/release/overtake")
    ap.add_argument("--out", help="where the recordings go (default: a new temporary directory)")
    ap.add_argument("--analyse", metavar="DIR", help="analyse the recordings already in DIR")
    ap.add_argument("--format", choices=("f32", "s16"), default="f32",
                    help="sample format of the recordings (s16: a build that mixed 16-bit samples)")
    ap.add_argument("--no-autopilot", action="store_true", help="leave out the 90 s autopilot session")
    args = ap.parse_args()
    global SAMPLE_FORMAT
    SAMPLE_FORMAT = args.format
    if args.analyse:
        return 0 if analyse(args.analyse) else 1
    out = args.out or tempfile.mkdtemp(prefix="sound-check-")
    os.makedirs(out, exist_ok=True)
    game = os.path.abspath(args.game)
    record(game, out, "settings", 1, 16, SETTINGS_SCRIPT, volume=0.3)
    record(game, out, "run", 3, 64, RUN_SCRIPT)
    if not args.no_autopilot:
        record(game, out, "autopilot", 1, 90, None, ["--autopilot"])
    print("recordings in", out)
    return 0 if analyse(out) else 1


if __name__ == "__main__":
    sys.exit(main())
