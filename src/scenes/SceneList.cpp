#include "scenes/SceneList.h"

#include "content/CarModels.h"
#include "content/EffectMeshes.h"
#include "content/GarageArt.h"
#include "content/SoundClips.h"
#include "boot/SceneIndex.h"
#include "platform/random/Random.h"
#include "scenes/BootScene.h"
#include "scenes/GarageScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/RunScene.h"

namespace scenes {
namespace {

using Jobs = std::vector<std::function<void()>>;
using content::SoundPart;

// A job for content made once per process, only while it is not made yet: a later load has
// nothing to wait for.
template <typename Make>
void Once(bool& made, Jobs& jobs, Make make) {
    if (made) return;
    jobs.emplace_back([&made, make] {
        make();
        made = true;
    });
}

bool gCarsMade = false, gGarageMade = false, gEffectsMade = false;

// The garage and the runs make their meshes and music as jobs, so a background load (the
// loading screen) shows its progress over real work; a plain load runs them at once. A run
// makes only what it plays; the garage, which a player leaves for a run, makes the run's cars,
// engine and effects as well, so that a run waits for nothing but its music. Each lets the
// other's music go first: a loop is a couple of megabytes, and a loading screen makes it again
// in a few tens of milliseconds.
void PrepareRunParts(Jobs& jobs) {
    content::AddSoundJobs({SoundPart::Interface, SoundPart::Driving}, jobs);
    Once(gCarsMade, jobs, [] { content::Cars(); });
    Once(gEffectsMade, jobs, [] {
        content::TyreSmoke();
        content::WindStreak();
    });
}

// A visit plays one of its place's two tunes (the sound manager plays the one made), so the
// tune is picked here and only it is made. A place's visits take turns with its tunes, from one
// picked when the process starts; not from the game's random sequence, which a run replays
// from its seed and which must not depend on what an earlier visit left made. A place come back
// to straight away (another run from the results) keeps the tune it has, and waits for nothing.
unsigned gGarageTurn = 0, gRunTurn = 0;

void PrepareTune(SoundPart first, SoundPart second, unsigned& turn, Jobs& jobs) {
    static const unsigned kFirstTurn = static_cast<unsigned>(eng::Random::EntropySeed() & 1u);
    if (content::SoundPartMade(first) || content::SoundPartMade(second)) return;
    content::AddSoundJobs({(kFirstTurn + turn++) % 2 == 1 ? second : first}, jobs);
}

void PrepareGarage(Jobs& jobs) {
    content::AddSoundReleases({SoundPart::RunMusic0, SoundPart::RunMusic1}, jobs);
    PrepareTune(SoundPart::GarageMusic0, SoundPart::GarageMusic1, gGarageTurn, jobs);
    Once(gGarageMade, jobs, [] { content::Garage(); });
    PrepareRunParts(jobs);
}

void PrepareRun(Jobs& jobs) {
    content::AddSoundReleases({SoundPart::GarageMusic0, SoundPart::GarageMusic1}, jobs);
    PrepareTune(SoundPart::RunMusic0, SoundPart::RunMusic1, gRunTurn, jobs);
    PrepareRunParts(jobs);
}

}  // namespace

void ForgetPreparedContent() {
    gCarsMade = gGarageMade = gEffectsMade = false;
    content::ForgetMadeSounds();
}

std::vector<eng::SceneDef> BuildSceneList() {
    namespace si = scene_index;
    std::vector<eng::SceneDef> list;
    auto name = [](int index) { return std::string(si::kNames[static_cast<std::size_t>(index)]); };
    // The boot scene plays no sound (its gates are silent; the garage and the runs play the
    // game's), so nothing is made before its first frame: the garage makes what it plays.
    list.push_back(eng::SceneDef{name(si::kBoot), BuildBootScene, nullptr});
    list.push_back(eng::SceneDef{name(si::kGarage),
                                 [](eng::World& w) {
                                     BuildGarageScene(w);
                                     EnsureNoticeBand(w);
                                 },
                                 PrepareGarage});
    list.push_back(eng::SceneDef{name(si::kLoading), BuildLoadingScene, nullptr});
    for (int index = si::kFirstRun; index < si::kCount; ++index)
        list.push_back(eng::SceneDef{name(index),
                                     [index](eng::World& w) {
                                         BuildRunScene(w, index);
                                         EnsureNoticeBand(w);
                                     },
                                     PrepareRun});
    return list;
}

}  // namespace scenes
