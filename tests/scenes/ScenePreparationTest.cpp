// The game's scenes make their sounds and meshes as preparation jobs: the boot scene shows its
// first frame with only the short interface sounds made, a background load of the garage counts
// its music and meshes (and the run's cars and engine, made ahead for the run a player leaves it
// for) as progress, a run started alone never makes the garage's music, and each of the two lets
// the other's music go.
// Each test starts from a process that has made nothing yet, whatever ran before it.
#include <gtest/gtest.h>

#include <set>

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

TEST_F(ScenePreparation, TheBootSceneIsUpBeforeAnyMusicIsMade) {
    engine->scenes().LoadImmediately(scene_index::kBoot);
    Frames(1);
    EXPECT_EQ(engine->scenes().activeSceneIndex(), scene_index::kBoot);
    EXPECT_TRUE(SoundPartMade(SoundPart::Interface));
    for (SoundPart later : {SoundPart::Driving, SoundPart::GarageMusic0, SoundPart::GarageMusic1, SoundPart::RunMusic0,
                            SoundPart::RunMusic1})
        EXPECT_FALSE(SoundPartMade(later)) << static_cast<int>(later);
    // The clips the boot scene wired are the ones made later: same addresses, empty for now.
    EXPECT_TRUE(content::SoundSlots().garageMusic[0].samples.empty());
    EXPECT_FALSE(content::SoundSlots().click.samples.empty());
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
    // Two music loops, the driving sounds and three sets of meshes: a step each.
    EXPECT_GE(seen.size(), 6u);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(SoundPartMade(SoundPart::GarageMusic0));
    EXPECT_TRUE(SoundPartMade(SoundPart::GarageMusic1));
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
    for (SoundPart part : {SoundPart::Interface, SoundPart::Driving, SoundPart::RunMusic0, SoundPart::RunMusic1})
        EXPECT_TRUE(SoundPartMade(part)) << static_cast<int>(part);
    EXPECT_FALSE(SoundPartMade(SoundPart::GarageMusic0));
    EXPECT_FALSE(content::SoundSlots().engine.samples.empty());
    // A second run has nothing left to wait for.
    eng::AsyncLoad* again = engine->scenes().LoadSceneAsync(scene_index::kFirstRun + 1);
    Frames(1);
    EXPECT_TRUE(again->isDone());
}

TEST_F(ScenePreparation, GoingBetweenTheGarageAndARunLetsTheOtherOnesMusicGoAndMakesItAgainOnTheWayBack) {
    const content::SoundClips& clips = content::SoundSlots();
    engine->scenes().LoadImmediately(scene_index::kGarage);
    Frames(1);
    ASSERT_FALSE(clips.garageMusic[0].samples.empty());
    const std::vector<float> garageTune = clips.garageMusic[0].samples;
    // The garage plays one of its loops; a plain load prepares while it still plays.
    const SoundManager* sound = engine->world().FindObjectOfType<SoundManager>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->musicAudio, nullptr);
    ASSERT_TRUE(sound->musicAudio->isPlaying()) << "the garage's music is on";
    const eng::AudioClip* tune = sound->musicAudio->clip;
    ASSERT_TRUE(tune == &clips.garageMusic[0] || tune == &clips.garageMusic[1]);

    engine->scenes().LoadScene(scene_index::kFirstRun);
    Frames(2);
    ASSERT_EQ(engine->scenes().activeSceneIndex(), scene_index::kFirstRun);
    for (SoundPart gone : {SoundPart::GarageMusic0, SoundPart::GarageMusic1})
        EXPECT_FALSE(SoundPartMade(gone)) << static_cast<int>(gone);
    EXPECT_TRUE(clips.garageMusic[0].samples.empty());
    EXPECT_EQ(clips.garageMusic[0].samples.capacity(), 0u) << "the memory itself is given back";
    EXPECT_FALSE(clips.runMusic[0].samples.empty());
    EXPECT_FALSE(clips.engine.samples.empty()) << "the short sounds and the engine stay";
    EXPECT_FALSE(clips.click.samples.empty());

    // Back in the garage through the loading screen: the same tune again, the run's music gone.
    eng::AsyncLoad* back = engine->scenes().LoadSceneAsync(scene_index::kGarage);
    for (int i = 0; i < 120 && !back->isDone(); ++i) Frames(1);
    ASSERT_TRUE(back->isDone());
    EXPECT_EQ(clips.garageMusic[0].samples, garageTune);
    EXPECT_TRUE(clips.runMusic[0].samples.empty());
    EXPECT_TRUE(clips.runMusic[1].samples.empty());
}

}  // namespace
