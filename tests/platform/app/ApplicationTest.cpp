/*
 * Exercises the static application calls (settings, culture, web addresses, reachability, quit)
 * against a TestHost that records what reaches it. The fixture attaches its host to the engine
 * before each test body and detaches it afterwards. Calls made on Application then show up as
 * fields on the host, as lines in the fixture's log or as state on the engine, and the tests
 * compare these. Cached answers age only as frames are run, so the reachability tests step frames
 * between questions.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/host/TestHost.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class ApplicationTest : public testing_support::EngineTest {
protected:
    ApplicationTest() { engine->SetHost(&host); }
    // The host is a member of this class and the engine belongs to the base, so the host is
    // destroyed first. Detaching keeps the engine from holding a dangling pointer. It also means a
    // test that resets the engine must put another in its place.
    ~ApplicationTest() override { engine->SetHost(nullptr); }
    TestHost host;
};

TEST_F(ApplicationTest, SettingsStartAtTheirDefaultsInEveryEngine) {
    Application::SetTargetFrameRate(60);
    Application::SetScreenNeverSleeps(true);
    QualitySettings::SetQualityLevel(0);
    // Proves the changes took hold, so the defaults read further down can only come from the new
    // engine.
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Application::screenNeverSleeps());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // Assigning the new engine directly would construct it while the old one was still alive; the
    // reset ends the old one first.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::screenNeverSleeps());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_FALSE(Input::motionSensorFound()) << "a desktop steers with the axis until a sensor is found";
}

TEST_F(ApplicationTest, QualityKeepsTheNumberSetAndClampsWhatIsDrawn) {
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    // The number set is kept as given while the level used for drawing stays within 0 to 2: 5
    // draws as 2, and -1 as 0.
    EXPECT_EQ(QualitySettings::EffectiveLevel(), 2);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::EffectiveLevel(), 0);
}

TEST_F(ApplicationTest, OnlyEnUsCultureIsKnown) {
    EXPECT_EQ(Culture::current(), "en-US");
    Culture::SetCurrent("de-DE");
    EXPECT_EQ(Culture::current(), "en-US");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    Culture::SetCurrent("en-US");
    // The count runs over the whole test, so a second 1 means that setting the known culture added
    // no warning.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(ApplicationTest, OpenUrlRefusesAnythingButAWebAddress) {
    // Covers an empty string, other schemes, a missing host, a host starting with a hyphen, a
    // space, a newline, a bare option and bytes outside ASCII.
    const char* refused[] = {"",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "ftp://example.com",
                             "http://",
                             "https:///path",
                             "http://-oProxyCommand=x",
                             "https://example.com/a b",
                             "https://example.com/\n--new-window",
                             "--help",
                             "mailto:a@b.c",
                             "https://exa\xc3\xa9mple.com"};
    for (const char* url : refused) EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(Application::lastOpenedURL(), "");
    EXPECT_TRUE(host.openedAddresses.empty()) << "a refused address never reaches the host";
    // One warning for each refusal: 12 entries, 12 warnings.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), static_cast<int>(std::size(refused)));
    EXPECT_TRUE(log.ContainsPrefix("OpenURL refused 'file:///etc/passwd'"));

    // Accepted: handed to the host as given, and noted with what the host said.
    EXPECT_TRUE(Application::OpenURL("HTTPS://example.com/privacy?x=1#top"));
    // The scheme is matched whatever its case, and the address is not rewritten: capitals, query
    // and fragment all survive.
    EXPECT_EQ(Application::lastOpenedURL(), "HTTPS://example.com/privacy?x=1#top");
    EXPECT_EQ(host.openedAddresses, std::vector<std::string>{"HTTPS://example.com/privacy?x=1#top"});
    EXPECT_TRUE(log.Contains("OpenURL HTTPS://example.com/privacy?x=1#top (test host: no browser started)"));
}

TEST_F(ApplicationTest, OpenUrlSaysWhyTheHostCouldNotOpenIt) {
    host.opensAddresses = false;
    host.openFailure = "xdg-open is not installed";
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    // Only an address the host managed to open is remembered; a well-formed one that failed leaves
    // this empty.
    EXPECT_EQ(Application::lastOpenedURL(), "");
    EXPECT_TRUE(log.Contains("OpenURL cannot open https://example.com/: xdg-open is not installed"));
}

TEST_F(ApplicationTest, NeverSleepAndReachabilityGoThroughTheHost) {
    Application::SetScreenNeverSleeps(true);
    Application::SetScreenNeverSleeps(false);
    EXPECT_EQ(host.keepAwakeCalls, (std::vector<bool>{true, false}));
    host.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // The system is asked at most once a second, however often the game asks.
    host.reachability = NetworkReachability::NotReachable;
    // The answer cached by the first question still stands after 30 frames; 31 more, 61 in all,
    // take it past the interval.
    Frames(30);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Frames(31);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    // Three questions reached the system twice: the first one, and the one after 61 frames.
    EXPECT_EQ(host.reachabilityQueries, 2);
}

TEST_F(ApplicationTest, QuitAsksTheEngineToStop) {
    EXPECT_FALSE(engine->quitRequested());
    Application::Quit();
    // Quit only records the request, so control returns here and the engine can still be
    // inspected.
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 0);
}

TEST_F(ApplicationTest, ReachabilityOverrideWinsAndClearsBackToTheInterfaces) {
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // An empty optional removes the override. NotReachable would not do, since it is itself an
    // overriding answer.
    Application::SetReachabilityOverride(std::nullopt);
    NetworkReachability real = Application::internetReachability();
    // Whatever this machine has, asking again within the poll interval gives the same answer.
    Frames(10);
    EXPECT_EQ(Application::internetReachability(), real);
}

}  // namespace
