#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class ApplicationTest : public testing_support::EngineTest {};

// Stands for the window backend: OpenURL starts a program only when a real display is there.
class FakeWindow : public Backend {
public:
    const char* name() const override { return "window"; }
    float NextFrameSeconds() override { return 1.f / 60.f; }
};

TEST_F(ApplicationTest, SettingsStartAtTheirDefaultsInEveryEngine) {
    Application::SetTargetFrameRate(60);
    Application::SetScreenNeverSleeps(true);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Application::screenNeverSleeps());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::screenNeverSleeps());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(Application::isDevelopmentBuild());
}

TEST_F(ApplicationTest, QualityKeepsTheNumberSetAndClampsWhatIsDrawn) {
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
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
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(ApplicationTest, OpenUrlRefusesAnythingButAWebAddress) {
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
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), static_cast<int>(std::size(refused)));
    EXPECT_TRUE(log.ContainsPrefix("OpenURL refused 'file:///etc/passwd'"));

    // Headless: accepted, noted, nothing started.
    EXPECT_TRUE(Application::OpenURL("HTTPS://example.com/privacy?x=1#top"));
    EXPECT_EQ(Application::lastOpenedURL(), "HTTPS://example.com/privacy?x=1#top");
    EXPECT_TRUE(log.Contains("OpenURL HTTPS://example.com/privacy?x=1#top (headless run: no browser started)"));
}

TEST_F(ApplicationTest, OpenUrlStartsTheOpenerWithoutAShellAndSaysWhenItIsMissing) {
    FakeWindow window;
    engine->SetBackend(&window);
    Application::SetURLOpener("true");
    EXPECT_TRUE(Application::OpenURL("https://example.com/a;touch${IFS}/tmp/x"));
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.com/a;touch${IFS}/tmp/x");
    Frames(2);  // collects the finished child

    Application::SetURLOpener("overtake-no-such-opener");
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    EXPECT_TRUE(log.Contains("OpenURL cannot open https://example.com/: overtake-no-such-opener is not installed"));
    engine->SetBackend(nullptr);
}

TEST_F(ApplicationTest, QuitAsksTheEngineToStop) {
    EXPECT_FALSE(engine->quitRequested());
    Application::Quit();
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 0);
}

TEST_F(ApplicationTest, ReachabilityOverrideWinsAndClearsBackToTheInterfaces) {
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Application::SetReachabilityOverride(std::nullopt);
    NetworkReachability real = Application::internetReachability();
    // Whatever this machine has, asking again within the poll interval gives the same answer.
    Frames(10);
    EXPECT_EQ(Application::internetReachability(), real);
}

}  // namespace
