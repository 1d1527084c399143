/*
 * Drives the simulated advert SDK through engine frames and checks the order of its events, the
 * state of the overlay and whether the game is held still meanwhile. The fixture fixes the delays
 * and turns random failures off, so a test can step the clock to just before and just after a
 * moment and compare. Events of both services land in one shared list that a test empties as it
 * goes, while their arguments pile up beside it. Tests that replace the engine must fetch the SDK
 * again, because the fixture's reference belongs to the first engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Both identifiers are well formed by the rules that the off cases further down probe: 14
// characters starting with a lower-case letter for the app id, 33 lower-case hex digits for the
// key.
constexpr const char* kAppId = "a0123456789abc";
constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef0";
constexpr const char* kInterstitial = "b00000000000f1";
constexpr const char* kRewarded = "c00000000000e2";

// Counts its updates: the game's pulse.
class Ticker : public Behaviour {
public:
    // Stays at its old count while the engine is suspended, which is how a test sees that an
    // advert holds the game.
    void Update() override { ++updates; }
    int updates = 0;
};

class AdSdkTest : public testing_support::EngineTest {
protected:
    AdSdkTest() {
        // Equal bounds leave the load delay no spread: a load takes one second, so a test looks at
        // 0.5 s for "not yet" and at 1.1 s for "done".
        sdk.simulation.loadDelayMin = sdk.simulation.loadDelayMax = 1.f;
        // With the three chances at zero nothing fails unless a test raises one of them.
        sdk.simulation.loadFailureChance = 0.f;
        sdk.simulation.showFailureChance = 0.f;
        sdk.simulation.playbackFailureChance = 0.f;
        // A failed load therefore ends its next attempt about 3 + 1 = 4 seconds after the failure.
        sdk.simulation.retryDelay = 3.f;
        sdk.simulation.interstitialSeconds = 5.f;
        sdk.simulation.rewardedSeconds = 8.f;
        sdk.simulation.autoCloseSeconds = 30.f;
        // Runs in the constructor body, when the SDK reference and the two lists declared below
        // are already initialised; the handlers write to those lists.
        Record();
    }

    // Subscribes to the events of both services before any test code runs, so that an unexpected
    // event shows up in a comparison as surely as a missing one. The handlers keep pointers to
    // string literals, which outlive the local tables.
    void Record() {
        using I = InterstitialAutoLoadService::Event;
        using R = RewardedAutoLoadService::Event;
        const std::pair<I, const char*> inter[] = {
            {I::Loaded, "Loaded"},          {I::LoadFailed, "LoadFailed"}, {I::Shown, "Shown"},
            {I::Clicked, "Clicked"},        {I::Closed, "Closed"},         {I::ShowFailed, "ShowFailed"},
            {I::VideoStarted, "VideoStarted"}, {I::VideoEnded, "VideoEnded"}, {I::VideoFailed, "VideoFailed"}};
        for (auto [e, name] : inter)
            sdk.interstitial().On(e, [this, name](AdAutoLoadService& sender, const AdEventArgs& a) {
                // A handler gets the common base type, so the address is the proof that the right
                // service sent the event.
                EXPECT_EQ(&sender, &sdk.interstitial());
                Note("i", name, a);
            });
        const std::pair<R, const char*> rew[] = {
            {R::Loaded, "Loaded"},         {R::LoadFailed, "LoadFailed"},   {R::VideoStarted, "VideoStarted"},
            {R::VideoEnded, "VideoEnded"}, {R::VideoFailed, "VideoFailed"}, {R::Clicked, "Clicked"},
            {R::RewardEarned, "RewardEarned"}, {R::Closed, "Closed"}};
        for (auto [e, name] : rew)
            sdk.rewarded().On(e, [this, name](AdAutoLoadService& sender, const AdEventArgs& a) {
                EXPECT_EQ(&sender, &sdk.rewarded());
                Note("r", name, a);
            });
    }

    // The prefix tells the services apart, as in "i.Loaded" and "r.Loaded". Both lists grow by one
    // for each event, but only the names are ever taken out again.
    void Note(const char* who, const char* name, const AdEventArgs& a) {
        events.push_back(std::string(who) + "." + name);
        args.push_back(a);
    }

    // Runs no frame itself, so nothing has started or loaded when it returns; the caller has to
    // step time.
    void Start() {
        sdk.Init(kAppId, kAppKey);
        sdk.interstitial().AddPlacements({kInterstitial});
        sdk.rewarded().AddPlacements({kRewarded});
    }

    // Hands over the names noted since the last call and leaves the list empty. The arguments
    // stay, so args[0] is the first event of the whole test and args.back() the newest, however
    // often this was called.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    AdSdk& sdk = engine->Get<AdSdk>();
    std::vector<std::string> events;
    std::vector<AdEventArgs> args;
};

using Events = std::vector<std::string>;

TEST_F(AdSdkTest, InterstitialLoadsShowsAsAnOverlayClosesAndLoadsAgain) {
    Start();
    EXPECT_FALSE(sdk.interstitial().IsReady(kInterstitial));
    // Half of the one-second load: too early for either service.
    Seconds(0.5);
    EXPECT_FALSE(sdk.interstitial().IsReady(kInterstitial));
    Seconds(0.6);
    EXPECT_TRUE(sdk.interstitial().IsReady(kInterstitial));
    EXPECT_FALSE(sdk.interstitial().IsReady(kRewarded));  // each service its own placements
    // Both loads fall due together, and the interstitial, handed over first, reports first.
    // Comparing the whole list also proves that nothing else was sent.
    EXPECT_EQ(Take(), (Events{"i.Loaded", "r.Loaded"}));
    EXPECT_EQ(args[0].placementId, kInterstitial);
    EXPECT_EQ(args[0].callbackInfo.at("placementId"), kInterstitial);
    // The record as the JSON writer gives it to the log.
    const std::string json = args[0].CallbackInfoJson();
    EXPECT_EQ(json.front(), '{');
    EXPECT_NE(json.find("\"placementId\":\"b00000000000f1\""), std::string::npos) << json;

    sdk.interstitial().Show(kInterstitial);
    EXPECT_TRUE(Take().empty()) << "events come at the start of a frame, never from inside Show";
    Frames(1);
    EXPECT_EQ(Take(), (Events{"i.Shown", "i.VideoStarted"}));
    // Refers to the SDK's live overlay, so the later checks through it see each change without
    // asking again.
    const AdOverlay& o = sdk.overlay();
    EXPECT_TRUE(o.showing);
    EXPECT_EQ(o.kind, AdFormat::Interstitial);
    EXPECT_EQ(o.placementId, kInterstitial);
    EXPECT_FALSE(o.closeOffered);
    EXPECT_FALSE(sdk.interstitial().IsReady(kInterstitial));
    Seconds(2.0);
    // The interstitial runs 5 s and 2 s have passed, which leaves 3; the tolerance of 0.05 s
    // covers up to three frames.
    EXPECT_NEAR(o.secondsUntilClose, 3.f, 0.05f);
    EXPECT_FALSE(sdk.Activate(AdOverlay::kCloseLabel));  // no close control yet
    EXPECT_TRUE(sdk.Activate(AdOverlay::kClickLabel));
    // Brings the clock to 5.1 s after the show, just past the end of the video, which is what
    // makes the close control appear.
    Seconds(3.1);
    EXPECT_TRUE(o.closeOffered);
    EXPECT_EQ(Take(), (Events{"i.Clicked", "i.VideoEnded"}));
    // The overlay goes at once, but the event still waits for the next frame, as with Show.
    EXPECT_TRUE(sdk.Activate(AdOverlay::kCloseLabel));
    EXPECT_FALSE(o.showing);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"i.Closed"}));

    // The service keeps the placement loaded: a fresh advert a load later.
    EXPECT_FALSE(sdk.interstitial().IsReady(kInterstitial));
    Seconds(1.1);
    EXPECT_TRUE(sdk.interstitial().IsReady(kInterstitial));
    EXPECT_EQ(Take(), (Events{"i.Loaded"}));
}

TEST_F(AdSdkTest, RewardedVideoSendsStartedEndedRewardThenClosed) {
    Start();
    Seconds(1.1);
    // Drops the two load events so that the next comparison starts from the show.
    Take();
    ASSERT_TRUE(sdk.rewarded().IsReady(kRewarded));
    sdk.rewarded().Show(kRewarded);
    // The video lasts 8 s: at 7.9 s only its start has been reported, and at 8.1 s the end and the
    // reward arrive together, in that order.
    Seconds(7.9);
    EXPECT_EQ(Take(), (Events{"r.VideoStarted"}));
    Seconds(0.2);
    EXPECT_EQ(Take(), (Events{"r.VideoEnded", "r.RewardEarned"}));
    // The newest arguments belong to the reward. The amount is compared as text because
    // callbackInfo holds strings.
    EXPECT_EQ(args.back().callbackInfo.at("rewardAmount"), "1");
    sdk.Close();
    Frames(1);
    EXPECT_EQ(Take(), (Events{"r.Closed"}));
}

TEST_F(AdSdkTest, ClosingFromInsideTheEndEventStillReportsTheRewardFirst) {
    Start();
    Seconds(1.1);
    // Adds a second handler to the event; the fixture's own one still notes it. Close is thus
    // called while the SDK is in the middle of sending, after the end of the video but before the
    // reward has gone out.
    sdk.rewarded().On(RewardedAutoLoadService::Event::VideoEnded,
                      [this](AdAutoLoadService&, const AdEventArgs&) { EXPECT_TRUE(sdk.Close()); });
    Take();
    sdk.rewarded().Show(kRewarded);
    Seconds(8.1);
    // The early Close must neither swallow the reward nor overtake it: "r.Closed" still comes
    // last.
    EXPECT_EQ(Take(), (Events{"r.VideoStarted", "r.VideoEnded", "r.RewardEarned", "r.Closed"}));
    EXPECT_FALSE(sdk.overlay().showing);
    EXPECT_FALSE(engine->suspended());
}

TEST_F(AdSdkTest, TheGameStandsStillBehindAnAdvertAndGoesOnWhereItWas) {
    Start();
    // The advert is loaded before the game objects exist, so no waiting for it eats into their
    // timers.
    Seconds(1.1);
    auto* ticker = world().CreateObject("game")->AddComponent<Ticker>();
    bool invoked = false;
    // Six frames, or 0.1 s, of this delay pass before the advert, which leaves about 0.4 s to run
    // after it.
    ticker->Invoke("Later", 0.5f, [&] { invoked = true; });
    AudioClip clip;
    clip.sampleRate = 1000;
    // Long enough to outlast the short game time of this test, yet shorter than the ten seconds
    // behind the advert: if the clip went on playing there, it would have run out.
    clip.samples.assign(4000, 0.f);
    auto* music = world().CreateObject("music")->AddComponent<AudioSource>();
    music->clip = &clip;
    music->Play();
    Frames(6);
    // These baselines are taken right before Show, with no frame in between, so the later checks
    // can ask for equality.
    const double gameTime = Time::time;
    const int updates = ticker->updates;
    const float musicAt = music->time();

    sdk.interstitial().Show(kInterstitial);
    const double realBefore = Time::unscaledTime;
    Seconds(10.0);
    // Exact equality, not a tolerance: no frame of game time may slip through between the call to
    // Show and the suspension.
    EXPECT_EQ(Time::time, gameTime);
    EXPECT_EQ(ticker->updates, updates);
    EXPECT_FALSE(invoked);
    // The source still counts as playing; it is the audio system as a whole that is paused.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), musicAt);
    EXPECT_NEAR(Time::unscaledTime - realBefore, 10.0, 0.02);  // real time still passes
    EXPECT_TRUE(engine->Get<AudioSystem>().paused());

    ASSERT_TRUE(sdk.Close());
    // The close reaches the game in the next frame's input phase, which then runs whole.
    Frames(1);
    EXPECT_FALSE(engine->Get<AudioSystem>().paused());
    EXPECT_EQ(ticker->updates, updates + 1);
    // The ten seconds are not made up afterwards: the clock moves by one ordinary step of 1/60 s.
    EXPECT_NEAR(Time::time, gameTime + 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(music->time(), musicAt + 1.f / 60.f, 1e-4f);
    // About 0.1 s before the advert and 0.5 s after it add up to more than the 0.5 s delay, so the
    // call has come by now.
    Seconds(0.5);
    EXPECT_TRUE(invoked);
}

TEST_F(AdSdkTest, AnUnattendedAdvertClosesByItselfAfterThirtySeconds) {
    Start();
    Seconds(1.1);
    Take();
    sdk.rewarded().Show(kRewarded);
    // The count runs from the moment the advert shows, not from the end of its 8 s video: 30 -
    // 29.9 leaves the 0.1 s checked below.
    Seconds(29.9);
    EXPECT_TRUE(sdk.overlay().showing);
    EXPECT_TRUE(engine->suspended());
    EXPECT_NEAR(sdk.overlay().secondsUntilAutoClose, 0.1f, 0.02f);
    Seconds(0.2);
    EXPECT_FALSE(sdk.overlay().showing);
    EXPECT_FALSE(engine->suspended());
    // Closing by timeout sends the same events as closing by hand, and the reward earned at 8 s is
    // kept.
    EXPECT_EQ(Take(), (Events{"r.VideoStarted", "r.VideoEnded", "r.RewardEarned", "r.Closed"}));
}

TEST_F(AdSdkTest, FailedLoadsAreReportedNotReadyAndTriedAgain) {
    // Set before the start so that the very first loads already fail.
    sdk.simulation.loadFailureChance = 1.f;
    Start();
    Seconds(1.1);
    EXPECT_EQ(Take(), (Events{"i.LoadFailed", "r.LoadFailed"}));
    for (const AdEventArgs& a : args) {
        EXPECT_FALSE(a.errorCode.empty());
        EXPECT_FALSE(a.errorMessage.empty());
    }
    EXPECT_FALSE(sdk.interstitial().IsReady(kInterstitial));

    // Asking anyway fails at once and never stops the game.
    sdk.interstitial().Show(kInterstitial);
    sdk.rewarded().Show(kRewarded);
    Frames(1);
    // The interstitial service has an event of its own for a failed show; the rewarded service
    // reports the same thing as VideoFailed.
    EXPECT_EQ(Take(), (Events{"i.ShowFailed", "r.VideoFailed"}));
    EXPECT_EQ(args.back().errorCode, AdErrors::kNotReady);
    EXPECT_FALSE(sdk.overlay().showing);
    EXPECT_FALSE(engine->suspended());

    // Tried again after the retry delay plus a load; the network has recovered by then.
    sdk.simulation.loadFailureChance = 0.f;
    // The loads failed at about 1 s, so the retry starts near 4 s and finishes near 5 s. The clock
    // stands near 4.6 s after this step and near 5.2 s after the next one.
    Seconds(3.5);
    EXPECT_TRUE(Take().empty());
    Seconds(0.6);
    EXPECT_EQ(Take(), (Events{"i.Loaded", "r.Loaded"}));
    EXPECT_TRUE(sdk.rewarded().IsReady(kRewarded));
}

TEST_F(AdSdkTest, AnAdvertThatFailsToShowOrToPlayNeverBlocksThePlayer) {
    Start();
    Seconds(1.1);
    Take();
    // The advert is loaded and ready here; only putting it on the screen fails. The error code
    // therefore differs from the one for an advert that was not ready.
    sdk.simulation.showFailureChance = 1.f;
    sdk.interstitial().Show(kInterstitial);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"i.ShowFailed"}));
    EXPECT_EQ(args.back().errorCode, AdErrors::kShowFailed);
    EXPECT_FALSE(engine->suspended());
    EXPECT_FALSE(sdk.interstitial().IsReady(kInterstitial));  // spent; a new one loads
    // One load time is enough: the 3 s retry delay applies to failed loads, not to a failed show.
    Seconds(1.1);
    EXPECT_EQ(Take(), (Events{"i.Loaded"}));

    sdk.simulation.showFailureChance = 0.f;
    sdk.simulation.playbackFailureChance = 1.f;
    // The rewarded advert loaded at the start is still there; the failed interstitial did not
    // touch it.
    sdk.rewarded().Show(kRewarded);
    Seconds(7.0);  // it breaks off within the video
    EXPECT_EQ(Take(), (Events{"r.VideoStarted", "r.VideoFailed"}));
    // A broken video leaves the overlay up, marked as failed, until it is closed; the engine goes
    // on only after that.
    EXPECT_TRUE(sdk.overlay().videoFailed);
    EXPECT_TRUE(sdk.Close());
    Frames(1);
    EXPECT_EQ(Take(), (Events{"r.Closed"}));  // no reward
    EXPECT_FALSE(engine->suspended());
}

TEST_F(AdSdkTest, ASecondShowWhileOneShowsFailsAndTheOverlayStaysAsItWas) {
    Start();
    Seconds(1.1);
    Take();
    sdk.interstitial().Show(kInterstitial);
    // No frame runs between the two calls, so the first one must claim the overlay at once for the
    // second to find it busy.
    sdk.rewarded().Show(kRewarded);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"i.Shown", "i.VideoStarted", "r.VideoFailed"}));
    EXPECT_EQ(args.back().errorCode, AdErrors::kBusy);
    EXPECT_EQ(sdk.overlay().kind, AdFormat::Interstitial);
    // A refusal because of another advert does not use up the loaded one, unlike a failed show.
    EXPECT_TRUE(sdk.rewarded().IsReady(kRewarded));  // still there for later
}

TEST_F(AdSdkTest, LoadDelaysFollowTheSeed) {
    // Plays thirty seconds on the current engine with the given seed and returns one number per
    // load result: the frame for a success, its negative for a failure. A load done in frame 75
    // gives 75, a failed one -75, so two runs are equal only if times and outcomes both match.
    auto run = [](std::uint64_t seed) {
        AdSdk& s = Engine::Current().Get<AdSdk>();
        // Seeded before Init so that no random draw comes earlier than the seed.
        s.Seed(seed);
        // The default delays instead of the fixture's fixed ones, which would leave the seed
        // little to vary.
        s.simulation = AdSimulation{};
        s.simulation.loadFailureChance = 0.5f;
        s.Init(kAppId, kAppKey);
        std::vector<int> frames;
        int frame = 0;
        // Both handlers refer to locals of this run. Once it has returned, its engine must not be
        // stepped again; each engine below is thrown away or left idle after its run.
        s.interstitial().On(InterstitialAutoLoadService::Event::Loaded,
                            [&](AdAutoLoadService&, const AdEventArgs&) { frames.push_back(frame); });
        s.interstitial().On(InterstitialAutoLoadService::Event::LoadFailed,
                            [&](AdAutoLoadService&, const AdEventArgs&) { frames.push_back(-frame); });
        s.interstitial().AddPlacements({kInterstitial, "d00000000000aa", "e00000000000bb"});
        for (frame = 0; frame < 60 * 30; ++frame) Engine::Current().Frame(1.f / 60.f);
        return frames;
    };
    std::vector<int> a, b, c;
    // The old engine is destroyed before the new one is built; assigning alone would let both
    // exist for a moment.
    engine.reset();
    engine = std::make_unique<Engine>();
    a = run(7);
    engine.reset();
    engine = std::make_unique<Engine>();
    b = run(7);
    engine.reset();
    engine = std::make_unique<Engine>();
    c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Three placements give at least three results in thirty seconds. Without this check two empty
    // lists would also count as equal.
    EXPECT_GE(a.size(), 3u);
}

// --- Adverts off ------------------------------------------------------------------------

struct OffCase {
    const char* name;
    const char* appId;
    const char* appKey;
    const char* setting;  // named in the log line
};

const OffCase kOffCases[] = {
    {"missing id", "", kAppKey, "appId is missing"},
    {"short id", "a0123456789ab", kAppKey, "appId is malformed"},
    {"id starting with a digit", "00123456789abc", kAppKey, "appId is malformed"},
    {"upper-case id", "A0123456789ABC", kAppKey, "appId is malformed"},
    {"missing key", kAppId, "", "appKey is missing"},
    {"key one digit short", kAppId, "0123456789abcdef0123456789abcdef", "appKey is malformed"},
    {"key with a non-hex letter", kAppId, "0123456789abcdef0123456789abcdeg0", "appKey is malformed"},
    {"upper-case key", kAppId, "0123456789ABCDEF0123456789ABCDEF0", "appKey is malformed"},
};

TEST_F(AdSdkTest, BadIdentifiersTurnAdvertsOffWithOneLineThatNeverShowsTheKey) {
    for (const OffCase& c : kOffCases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row, because an SDK that has turned adverts off stays off.
        engine.reset();
        engine = std::make_unique<Engine>();
        // The log belongs to the fixture and outlives the engines, so the lines of the previous
        // row have to go before they are counted.
        log.Clear();
        AdSdk& s = engine->Get<AdSdk>();
        // With loads this short, the two seconds below would bring a result many times over if
        // adverts were on.
        s.simulation.loadDelayMin = s.simulation.loadDelayMax = 0.1f;
        int heard = 0;
        s.interstitial().On(InterstitialAutoLoadService::Event::Loaded, [&](auto&, auto&) { ++heard; });
        s.interstitial().On(InterstitialAutoLoadService::Event::ShowFailed, [&](auto&, auto&) { ++heard; });
        s.Init(c.appId, c.appKey);
        s.Init(c.appId, c.appKey);  // a second start-up says nothing more
        s.interstitial().AddPlacements({kInterstitial});
        Seconds(2.0);
        EXPECT_TRUE(s.adsOff());
        EXPECT_FALSE(s.interstitial().IsReady(kInterstitial));
        s.interstitial().Show(kInterstitial);
        EXPECT_FALSE(s.overlay().showing);
        EXPECT_FALSE(engine->suspended());
        EXPECT_EQ(heard, 0);
        // Stops the test when there is no line, since the checks below read the first entry.
        ASSERT_EQ(log.entries().size(), 1u);
        const std::string& line = log.entries()[0].text;
        EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
        EXPECT_NE(line.find("Adverts are off"), std::string::npos) << line;
        EXPECT_NE(line.find(c.setting), std::string::npos) << line;
        // An empty search text is found in any line at position 0, so the check makes sense only
        // for a row that has a key.
        if (*c.appKey) {
            EXPECT_EQ(line.find(c.appKey), std::string::npos) << line;
        }
    }
}

TEST_F(AdSdkTest, PlacementsHandedOverBeforeTheStartAreKeptAndLoadOnceItHasFinished) {
    sdk.interstitial().AddPlacements({kInterstitial});
    // Twice the length of a load, and still nothing loads: the placement is only held until the
    // start.
    Seconds(2.0);
    EXPECT_EQ(sdk.interstitial().placementCount(), 1);
    AdAutoLoadService::LoadState state{};
    // The state comes back through the second argument, so it is worth comparing only once the
    // call has reported success.
    ASSERT_TRUE(sdk.interstitial().State(kInterstitial, state));
    EXPECT_EQ(state, AdAutoLoadService::LoadState::WaitingForStart);
    EXPECT_FALSE(sdk.interstitial().IsReady(kInterstitial));
    EXPECT_TRUE(Take().empty());

    sdk.Init(kAppId, kAppKey);
    // Still starting: handed over again, kept once; a malformed one is skipped with a line.
    sdk.interstitial().AddPlacements({kInterstitial, kInterstitial, "not-a-placement"});
    sdk.rewarded().AddPlacements({kRewarded});
    EXPECT_FALSE(sdk.started());
    EXPECT_EQ(sdk.interstitial().placementCount(), 1);
    EXPECT_TRUE(log.ContainsPrefix("Advert placement skipped"));
    // Init only begins the start; it takes frames to finish, and the load time of the waiting
    // placement counts from there, not from when it was handed over.
    Frames(2);
    EXPECT_TRUE(sdk.started());
    Seconds(1.1);
    EXPECT_EQ(Take(), (Events{"i.Loaded", "r.Loaded"}));
    EXPECT_TRUE(sdk.interstitial().IsReady(kInterstitial));
    EXPECT_TRUE(sdk.rewarded().IsReady(kRewarded));
}

TEST_F(AdSdkTest, TheKeyAppearsInNoLogLineAndNoEvent) {
    // Chances between zero and one send the rounds through the success and the error paths, where
    // messages are put together; the fixed seed makes the mix repeatable.
    sdk.simulation.loadFailureChance = 0.5f;
    sdk.simulation.showFailureChance = 0.3f;
    sdk.simulation.playbackFailureChance = 0.3f;
    sdk.Seed(3);
    Start();
    for (int round = 0; round < 20; ++round) {
        // Leaves time for a one-second load. After a failed load there may be no advert yet, so
        // the results of Show and Close are not checked here.
        Seconds(2.0);
        sdk.interstitial().Show(kInterstitial);
        // Longer than the 5 s video, as the 9 s further down are longer than the 8 s one, so
        // adverts that play can also reach their end.
        Seconds(6.0);
        sdk.Close();
        sdk.rewarded().Show(kRewarded);
        Seconds(9.0);
        sdk.Close();
    }
    // Guards the loops below, which would pass without checking anything if no events had come.
    EXPECT_GT(args.size(), 40u);
    for (const LogEntry& e : log.entries()) EXPECT_EQ(e.text.find(kAppKey), std::string::npos) << e.text;
    for (const AdEventArgs& a : args) {
        for (const auto& [k, v] : a.callbackInfo) {
            EXPECT_EQ(k.find(kAppKey), std::string::npos);
            EXPECT_EQ(v.find(kAppKey), std::string::npos);
        }
        EXPECT_EQ(a.errorMessage.find(kAppKey), std::string::npos);
    }
}

}  // namespace
