#pragma once
// Every run is recorded from the moment its scene is built; a run that reaches its outcome is
// kept, as the last run and, when it set a new best score, as the best run, each under a
// preference key of its own beside the save record. WATCH plays one again.
//
// A watch plays on a copy of the player: the profile's values are put aside and the recorded
// start put in, the store takes writes on its scratch layer only, and adverts stay away. When
// the watch is left (its way out, or the back key, at any time) and its scene has gone, the
// scratch layer is dropped and the profile is put back as it was, so nothing the watched run
// did (gems, fuel, level, bests, missions, records) reaches the player's save.
#include <optional>
#include <string>
#include <string_view>

#include "run/RunRecording.h"

namespace run_watch_keys {
inline constexpr std::string_view kLastRun = "lastRunRecording";
inline constexpr std::string_view kBestRun = "bestRunRecording";
}  // namespace run_watch_keys

class RunWatch {
public:
    // The run scene `sceneIndex` is being built for the road of `level`, before any of its
    // behaviours wakes: a watch waiting for it starts playing (and answers its recorded road
    // level), any other run starts recording (and answers `level`).
    static int SceneBuilding(int sceneIndex, int level);
    // The run controller starts: what it reads of the profile is the recording's start.
    static void RunStarting();
    // The run reached its outcome with `score`: its recording ends and is kept.
    static void RunEnded(int score, bool newBestScore);
    // The run's scene goes: a recording that reached no outcome is dropped.
    static void RunGone();

    // The last run that reached its outcome in this process, if any.
    static const RunRecording* last();

    // Plays `recording` from its start; false (and nothing changes) without a live profile.
    static bool Begin(RunRecording recording);
    // From Begin until the watch has been left and its scene is gone.
    static bool watching();
    // The recorded input is being played (false once the watch is left).
    static bool playing();
    // Back to the garage; the player's profile and store as they were before the watch.
    static void Leave();

    // A recording from outside (a link): checked now, played once a profile is live
    // (BeginQueued). False, with the reason, when it does not read.
    static bool Queue(std::string_view text, std::string& why);
    static void BeginQueued();
};
