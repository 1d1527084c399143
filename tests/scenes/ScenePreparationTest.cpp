// The game's scenes make their sounds and meshes as preparation jobs: the boot scene shows its
// first frame with no sound made (it plays none), a background load of the garage counts
// its music and meshes (and the run's cars and engine, made ahead for the run a player leaves it
// for) as progress, a run started alone never makes the garage's music, each visit makes the one
// tune it plays, and each of the two lets the other's music go.
// Each test starts from a process that has made nothing yet, whatever ran before it.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "audio/SoundManager.h"
#include "boot/SceneIndex.h"
#include "content/SoundClips.h"
#include "platform/core/Engine.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"

namespace {

using content::SoundPart;
using content::SoundPartMade;

class ScenePreparation : public testing_support::EngineTest {
protected:
    void SetUp() override {
        scenes::ForgetPreparedContent();
        engine->scenes().SetBuildList(scenes::BuildSceneList());
    }
};

TEST_F(ScenePreparation, TheBootSceneIsUpBeforeAnySoundIsMadeAndTheGarageMakesWhatItPlays) {
    engine->scenes().LoadImmediately(scene_index::kBoot);
    Frames(1);
    EXPECT_EQ(engine->scenes().activeSceneIndex(), scene_index::kBoot);
    for (SoundPart later : {SoundPart::Interface, SoundPart::Driving, SoundPart::GarageMusic0, SoundPart::GarageMusic1,
                            SoundPart::RunMusic0, SoundPart::RunMusic1})
        EXPECT_FALSE(SoundPartMade(later)) << static_cast<int>(later);
    // The clips the boot scene wired are the ones made later: same addresses, empty for now.
    const content::SoundClips& clips = content::SoundSlots();
    EXPECT_TRUE(clips.garageMusic[0].samples.empty());
    EXPECT_TRUE(clips.click.samples.empty());

    engine->scenes().LoadImmediately(scene_index::kGarage);
    Frames(1);
    EXPECT_FALSE(clips.click.samples.empty()) << "the garage's buttons click";
    EXPECT_FALSE(clips.success.samples.empty());
}

TEST_F(ScenePreparation, ABackgroundLoadOfTheGarageCountsItsMusicAndMeshesAsProgress) {
    engine->scenes().LoadImmediately(scene_index::kBoot);
    Frames(1);
    eng::AsyncLoad* load = engine->scenes().LoadSceneAsync(scene_index::kGarage);
    load->allowSceneActivation = false;
    std::set<float> seen;
    for (int i = 0; i < 60 && load->progress() < 0.9f; ++i) {
        Frames(1);
        seen.insert(load->progress());
    }
    // A music loop, the driving sounds and three sets of meshes: a step each.
    EXPECT_GE(seen.size(), 5u);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(SoundPartMade(SoundPart::GarageMusic0), SoundPartMade(SoundPart::GarageMusic1))
        << "one of the garage's two tunes, the one this visit plays";
    EXPECT_TRUE(SoundPartMade(SoundPart::Driving));
    EXPECT_FALSE(SoundPartMade(SoundPart::RunMusic0)) << "the run makes its own music";
    load->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine->scenes().activeSceneIndex(), scene_index::kGarage);
}

TEST_F(ScenePreparation, ARunStartedAloneMakesItsOwnSoundsAndNotTheGarages) {
    engine->scenes().LoadImmediately(scene_index::kFirstRun);
    Frames(1);
    for (SoundPart part : {SoundPart::Interface, SoundPart::Driving})
        EXPECT_TRUE(SoundPartMade(part)) << static_cast<int>(part);
    EXPECT_NE(SoundPartMade(SoundPart::RunMusic0), SoundPartMade(SoundPart::RunMusic1));
    EXPECT_FALSE(SoundPartMade(SoundPart::GarageMusic0));
    EXPECT_FALSE(content::SoundSlots().engine.samples.empty());
    // A second run has nothing left to wait for.
    eng::AsyncLoad* again = engine->scenes().LoadSceneAsync(scene_index::kFirstRun + 1);
    Frames(1);
    EXPECT_TRUE(again->isDone());
}

TEST_F(ScenePreparation, EachVisitMakesTheTuneItPlaysAndLetsTheOtherPlacesMusicGo) {
    const content::SoundClips& clips = content::SoundSlots();
    const SoundManager* sound = nullptr;
    // The tune a visit plays, after checking it is the only one of its place made.
    auto playing = [&](const std::array<eng::AudioClip, 2>& tunes) -> const eng::AudioClip* {
        sound = engine->world().FindObjectOfType<SoundManager>();
        if (!sound || !sound->musicAudio || !sound->musicAudio->isPlaying()) return nullptr;
        const eng::AudioClip* tune = sound->musicAudio->clip;
        EXPECT_TRUE(tune == &tunes[0] || tune == &tunes[1]);
        EXPECT_FALSE(tune->samples.empty()) << "it plays what was made";
        const eng::AudioClip& other = tune == &tunes[0] ? tunes[1] : tunes[0];
        EXPECT_TRUE(other.samples.empty()) << "the tune it does not play is not made";
        return tune;
    };
    engine->scenes().LoadImmediately(scene_index::kGarage);
    Frames(1);
    const eng::AudioClip* garageTune = playing(clips.garageMusic);
    ASSERT_NE(garageTune, nullptr) << "the garage's music is on";
    const std::vector<float> garageSamples = garageTune->samples;

    // A plain load prepares while the garage's tune still plays.
    engine->scenes().LoadScene(scene_index::kFirstRun);
    Frames(2);
    ASSERT_EQ(engine->scenes().activeSceneIndex(), scene_index::kFirstRun);
    for (SoundPart gone : {SoundPart::GarageMusic0, SoundPart::GarageMusic1})
        EXPECT_FALSE(SoundPartMade(gone)) << static_cast<int>(gone);
    EXPECT_TRUE(garageTune->samples.empty());
    EXPECT_EQ(garageTune->samples.capacity(), 0u) << "the memory itself is given back";
    EXPECT_NE(playing(clips.runMusic), nullptr) << "the run's music is on";
    EXPECT_FALSE(clips.engine.samples.empty()) << "the short sounds and the engine stay";
    EXPECT_FALSE(clips.click.samples.empty());

    // Back in the garage, and out and back a few times: the visits take turns with the tunes,
    // each made afresh to the same samples, and the run's music is gone.
    std::set<const eng::AudioClip*> tunes;
    const eng::AudioClip* last = garageTune;
    for (int visit = 0; visit < 4; ++visit) {
        eng::AsyncLoad* back = engine->scenes().LoadSceneAsync(scene_index::kGarage);
        for (int i = 0; i < 120 && !back->isDone(); ++i) Frames(1);
        ASSERT_TRUE(back->isDone());
        Frames(1);
        const eng::AudioClip* tune = playing(clips.garageMusic);
        ASSERT_NE(tune, nullptr) << "visit " << visit;
        if (tune == garageTune) {
            EXPECT_EQ(tune->samples, garageSamples);
        }
        EXPECT_NE(tune, last) << "visit " << visit << " plays the other tune";
        last = tune;
        tunes.insert(tune);
        EXPECT_TRUE(clips.runMusic[0].samples.empty());
        EXPECT_TRUE(clips.runMusic[1].samples.empty());
        engine->scenes().LoadScene(scene_index::kFirstRun);
        Frames(2);
    }
    EXPECT_EQ(tunes.size(), 2u) << "both tunes come up";
}

}  // namespace
