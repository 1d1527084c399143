#pragma once
// The explorer (`--explore`): the autopilot with a purpose. Seeded, it walks a tour of the
// game that reaches every screen and presses every control a player can reach, in the states
// that matter (runs failed both ways, retries with and without fuel, the brake under one and two
// fingers, both power-ups, every shop item, an unlock, the daily bonus and the seven-day ladder
// across days it moves the device clock through, every setting, the adverts, pauses, leaving
// the game, tilt). It plays only through the autopilot's hands and eyes.
//
// Coverage is what it proves it did: the screens it saw (of the tour's list) and the controls
// it pressed (of every control the loaded scenes built, plus the tour's own, less the few it
// leaves alone on purpose). Printed at the end as
//   "Explorer coverage: screens S/N, controls C/M"
// with a line naming whatever was missed.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/Autopilot.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

class GameController;
class MainMenuGarage;

namespace autopilot {

// One step of the tour. A step that cannot be done before its time is up is skipped (and
// logged): the tour goes on, and what it missed shows in the coverage.
struct TourStep {
    enum class Op {
        Tap,         // tap `label` once it can be reached
        TapSoon,     // the same, and look again at once (a second tap within half a second)
        TapIfThere,  // tap `label` if it can be reached before the time is up; else go on
        Slide,       // drag slider `label` to `value` (a share of its track)
        Hold,        // finger `value` goes down on `label` and stays
        LetGo,       // finger `value` lifts
        Aim,         // drive for gems (0), into traffic (1) or off the road (2)
        WaitLog,     // until a log line starts with `label` (or one of its '|'-separated parts)
        SkipIf,      // on `value` steps when a line starting with `label` came since the last step
        SkipIfSeen,  // on `value` steps when such a line came at any time before
        Until,       // until `label` can be reached
        Wait,        // `value` seconds
        NextDay,     // the device clock moves on `value` days
        Focus,       // the game loses (0) or regains (1) the focus
        Back,        // the back key
        Tilt,        // the phone tilted to `value` (g across)
        RepeatUntil  // back `value` steps unless a line starting with `label` came meanwhile
    };
    Op op;
    std::string_view label;
    float value = 0.f;
    float timeout = 20.f;
};

// The tour, in order, and the screens it sets out to reach.
const std::vector<TourStep>& Tour();
// What a screen is seen on: the engine, and the scene's garage or run controller (or none).
struct ScreenContext {
    eng::Engine& engine;
    const MainMenuGarage* garage;
    const GameController* run;
};
// Screens by name, each with how it is seen on screen.
struct TourScreen {
    std::string_view name;
    bool (*shown)(const ScreenContext& on);
    bool (*applies)() = nullptr;  // only while this holds (at the end); always when null
};
const std::vector<TourScreen>& TourScreens();
// Controls the tour presses that no scene builds until the player has something (the run's
// power-ups, the unlock offer), and the few it leaves alone, each with why.
const std::vector<std::string_view>& TourOwnControls();
struct LeftAlone {
    std::string_view label;
    std::string_view why;
    bool (*applies)() = nullptr;  // only while this holds; always when null
};
const std::vector<LeftAlone>& TourLeftAlone();

class Explorer : public eng::Service, public Mind {
public:
    static constexpr const char* kCoveragePrefix = "Explorer coverage: ";

    explicit Explorer(eng::Engine& engine);

    // Takes over the autopilot's mind (the autopilot must be engaged too).
    void Engage();
    bool engaged() const { return engaged_; }

    bool Think(double now) override;
    DriveAim aim() const override { return aim_; }
    void EndFrame() override;
    void SuspendedFrame(float realSeconds) override;

    // Logs the coverage lines; true when nothing declared was missed.
    bool ReportCoverage();
    bool tourDone() const { return step_ >= Tour().size(); }

private:
    void Enter(std::size_t step);
    void ScanLog();
    void Declare();
    bool Done(const TourStep& s, double now);

    eng::Engine& engine_;
    bool engaged_ = false;
    eng::LogCapture log_;
    std::size_t step_ = 0;
    double stepStarted_ = 0.0;
    bool stepSeen_ = false;      // the current WaitLog's (or SkipIf's) line came
    bool carrySeen_ = false;     // the next step's SkipIf line came during this step
    std::string_view watch_;     // the line a RepeatUntil further on waits for
    bool watchSeen_ = false;
    int repeats_ = 0;
    DriveAim aim_ = DriveAim::Gems;
    void LookForScreens();
    int declaredScene_ = -1;
    const MainMenuGarage* garage_ = nullptr;  // the scene's, found once it has settled
    static constexpr int kSettleFrames = 2;
    int sceneFrames_ = 0;
    std::set<std::string> declared_;
    std::vector<bool> screensSeen_;
    int skipped_ = 0;
    std::vector<bool> seenEver_;  // by step: a SkipIfSeen step's line has come
};

}  // namespace autopilot
