/*
 * Posts focus, visibility and interruption changes to the engine's Lifecycle and checks what
 * listeners, the log and the sound do with them. Posted events wait in a queue until a frame runs,
 * so the tests post, run Frames(1) and only then look. SetInterrupted is different: it takes
 * effect at once, without a frame. Sound stays paused while focus is lost, the window is hidden or
 * an interruption is on.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/app/Lifecycle.h"
#include "platform/audio/Audio.h"
#include "platform/host/TestHost.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class AppLifecycleTest : public testing_support::EngineTest {
protected:
    AppLifecycleTest() { engine->SetHost(&host); }
    // The host dies before the base class's engine, so the engine must let go of it here.
    ~AppLifecycleTest() override { engine->SetHost(nullptr); }
    Lifecycle& lifecycle() { return engine->Get<Lifecycle>(); }
    bool SoundPaused() { return engine->Get<AudioSystem>().paused(); }

    TestHost host;
};

TEST_F(AppLifecycleTest, EventsArriveInTheNextInputPhaseInOrder) {
    std::vector<LifecycleEvent> heard;
    // The listener refers to a local and is never unsubscribed, so no event may be delivered after
    // the test body returns.
    lifecycle().Subscribe([&](LifecycleEvent e) { heard.push_back(e); });
    host.PostLifecycle(LifecycleEvent::FocusLost);
    host.PostLifecycle(LifecycleEvent::Hidden);
    lifecycle().Post(LifecycleEvent::Shown);  // straight to the engine, as a backend does
    EXPECT_TRUE(heard.empty()) << "nothing is delivered outside a frame";
    Frames(1);
    // The backend's events come before the host's in a frame; here the direct post was first.
    EXPECT_EQ(heard, (std::vector<LifecycleEvent>{LifecycleEvent::Shown, LifecycleEvent::FocusLost,
                                                  LifecycleEvent::Hidden}));
    EXPECT_FALSE(lifecycle().focused());
    // Shown was delivered before Hidden, and the later event decides the state.
    EXPECT_FALSE(lifecycle().visible());
    Frames(1);
    EXPECT_EQ(heard.size(), 3u) << "each event is delivered once";
}

// A window minimised reports hidden and minimised, one restored shown and restored: each change
// is logged once, however many times the system reports it.
TEST_F(AppLifecycleTest, AChangeReportedTwiceIsDeliveredAndLoggedOnce) {
    std::vector<LifecycleEvent> heard;
    lifecycle().Subscribe([&](LifecycleEvent e) { heard.push_back(e); });
    const LifecycleEvent reported[] = {LifecycleEvent::Hidden,    LifecycleEvent::Hidden,    LifecycleEvent::Shown,
                                       LifecycleEvent::Shown,     LifecycleEvent::FocusLost, LifecycleEvent::FocusLost,
                                       LifecycleEvent::FocusGained, LifecycleEvent::Shown};
    for (LifecycleEvent e : reported) lifecycle().Post(e);
    Frames(1);
    // Listeners receive all eight reports, repeats included; only the log drops the repeats.
    EXPECT_EQ(heard, std::vector<LifecycleEvent>(std::begin(reported), std::end(reported)));
    EXPECT_EQ(log.Count("Application hidden"), 1);
    // Shown is posted three times, but the last arrives with the window already visible, so it
    // adds no line.
    EXPECT_EQ(log.Count("Application shown"), 1);
    EXPECT_EQ(log.Count("Application focus lost"), 1);
    EXPECT_EQ(log.Count("Application focus gained"), 1);
}

TEST_F(AppLifecycleTest, SoundPausesWhileAnyReasonHolds) {
    // State carries over from step to step. Focus returning in the third step leaves the sound
    // paused because the window is still hidden; Shown then removes the last reason.
    struct Step {
        LifecycleEvent e;
        bool paused;
    } steps[] = {{LifecycleEvent::FocusLost, true}, {LifecycleEvent::Hidden, true},
                 {LifecycleEvent::FocusGained, true}, {LifecycleEvent::Shown, false},
                 {LifecycleEvent::Hidden, true},      {LifecycleEvent::Shown, false}};
    for (const Step& s : steps) {
        lifecycle().Post(s.e);
        Frames(1);
        EXPECT_EQ(SoundPaused(), s.paused) << LifecycleEventName(s.e);
    }
    // An advert's interruption suspends the engine too, and the two reasons overlap.
    lifecycle().SetInterrupted(true);
    EXPECT_TRUE(engine->suspended());
    EXPECT_TRUE(SoundPaused());
    lifecycle().Post(LifecycleEvent::FocusLost);
    // Events are still delivered while the engine is suspended, so the lost focus is known before
    // the interruption ends.
    Frames(1);
    lifecycle().SetInterrupted(false);
    EXPECT_FALSE(engine->suspended());
    EXPECT_TRUE(SoundPaused()) << "still without focus";
    lifecycle().Post(LifecycleEvent::FocusGained);
    Frames(1);
    EXPECT_FALSE(SoundPaused());
}

TEST_F(AppLifecycleTest, ListenersHearEventsWhileTheEngineIsSuspendedAndMayLeaveMidDelivery) {
    int first = 0, second = 0;
    // Declared ahead of the lambda, which captures it by reference: the value is assigned only
    // when Subscribe returns, before any event can arrive.
    int id = 0;
    id = lifecycle().Subscribe([&](LifecycleEvent) {
        ++first;
        lifecycle().Unsubscribe(id);
    });
    lifecycle().Subscribe([&](LifecycleEvent) { ++second; });
    lifecycle().SetInterrupted(true);
    lifecycle().Post(LifecycleEvent::FocusLost);
    lifecycle().Post(LifecycleEvent::FocusGained);
    Frames(1);
    // The first listener leaves during FocusLost and so misses FocusGained. The second hears both,
    // so a removal in the middle of delivery skips nobody.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    lifecycle().SetInterrupted(false);
}

TEST_F(AppLifecycleTest, PostsFromOtherThreadsAreAllDeliveredOnTheGameThread) {
    const std::thread::id game = std::this_thread::get_id();
    int heard = 0;
    bool elsewhere = false;
    lifecycle().Subscribe([&](LifecycleEvent) {
        ++heard;
        elsewhere = elsewhere || std::this_thread::get_id() != game;
    });
    // Fetched once on the game thread, so the posting threads use only Post and never look
    // anything up in the engine.
    Lifecycle& l = lifecycle();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&l] {
            for (int i = 0; i < 250; ++i) l.Post(i % 2 ? LifecycleEvent::FocusGained : LifecycleEvent::FocusLost);
        });
    // These frames run while the threads may still be posting, so delivery and posting can
    // overlap.
    for (int f = 0; f < 5; ++f) Frames(1);
    for (std::thread& t : threads) t.join();
    // After the joins every post is in the queue, and this frame delivers whatever the earlier
    // five did not.
    Frames(1);
    // 4 threads times 250 posts: none lost and none delivered twice. The order between threads is
    // not fixed, so only the total is checked.
    EXPECT_EQ(heard, 1000);
    EXPECT_FALSE(elsewhere);
}

}  // namespace
