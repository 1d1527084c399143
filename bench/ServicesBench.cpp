// The engine services a run leans on every frame: sound sources with live volumes, feedback
// effects played and aged, skid-trail style smoothing of line points, the live camera and bend
// lookups, and the advertising stand-in keeping its placements. Reports time per frame and heap
// allocations per steady-state frame (goal: 0), and the cost of one SmoothDamp call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>

#include "AllocCounter.h"
#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/feedback/Feedback.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"

namespace {

constexpr int kSources = 48;
constexpr int kFeedbackPlayers = 16;
constexpr int kTrails = 2;
constexpr int kTrailPoints = 40;

// Plays its feedback every few frames and sways its volume, as a car does on contacts.
class Busy : public eng::Behaviour {
public:
    void Update() override {
        ++frame;
        if (feedback && frame % 12 == 0) feedback->PlayFeedbacks();
        if (source) source->volume = 0.5f + 0.5f * std::sin(static_cast<float>(frame) * 0.1f);
    }
    eng::FeedbackPlayer* feedback = nullptr;
    eng::AudioSource* source = nullptr;
    int frame = 0;
};

// A lagging trail of line points, each smoothed toward the one before it.
class Trail : public eng::Behaviour {
public:
    void Update() override {
        line->SetPosition(0, transform()->position());
        for (int i = 1; i < kTrailPoints; ++i) {
            eng::Vec3 target = line->GetPosition(i - 1) + eng::Vec3(0.f, 0.f, -0.5f);
            line->SetPosition(i, eng::SmoothDamp(line->GetPosition(i), target, velocities[i], 0.05f,
                                                 std::numeric_limits<float>::infinity(), eng::Time::deltaTime));
        }
        transform()->localPosition.x = std::sin(static_cast<float>(eng::Time::time) * 2.f);
        live = eng::RenderSettings::LiveCamera(object()->world());
        bend = eng::RenderSettings::Bend(object()->world());
    }
    eng::LineRenderer* line = nullptr;
    eng::Vec3 velocities[kTrailPoints] = {};
    eng::VirtualCamera* live = nullptr;
    eng::CurvedWorldController* bend = nullptr;
};

void BM_ServicesFrame(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::EngineConfig cfg;
    cfg.seeded = true;
    cfg.seed = 1;
    eng::Engine engine(cfg);
    eng::World& w = engine.world();

    eng::AudioClip clip;
    clip.name = "loop";
    clip.sampleRate = 8000;
    clip.samples.assign(8000, 0.f);
    for (int i = 0; i < kSources; ++i) {
        eng::SceneObject* o = w.CreateObject("Speaker");
        auto* s = o->AddComponent<eng::AudioSource>();
        s->clip = &clip;
        s->loop = true;
        s->Play();
        auto* b = o->AddComponent<Busy>();
        b->source = s;
        if (i < kFeedbackPlayers) {
            auto* f = o->AddComponent<eng::FeedbackPlayer>();
            f->effects = {{eng::FeedbackKind::CameraShake}, {eng::FeedbackKind::ScalePunch},
                          {eng::FeedbackKind::ParticleBurst}};
            b->feedback = f;
        }
    }
    for (int i = 0; i < kTrails; ++i) {
        eng::SceneObject* o = w.CreateObject("Trail");
        auto* line = o->AddComponent<eng::LineRenderer>();
        line->SetPositionCount(kTrailPoints);
        o->AddComponent<Trail>()->line = line;
    }
    for (int i = 0; i < 3; ++i) w.CreateObject("Cam")->AddComponent<eng::VirtualCamera>()->priority = i;
    w.CreateObject("Bend")->AddComponent<eng::CurvedWorldController>();

    eng::AdSdk& ads = engine.Get<eng::AdSdk>();
    ads.simulation.loadFailureChance = 0.f;
    ads.Init("a0123456789abc", "0123456789abcdef0123456789abcdef0");
    ads.interstitial().AddPlacements({"b00000000000f1"});
    ads.rewarded().AddPlacements({"c00000000000e2"});
    // Loads complete and every pool reaches its working size before the measurement.
    for (int i = 0; i < 600; ++i) engine.Frame(1.f / 60.f);

    long long before = bench::Allocations();
    for (auto _ : state) engine.Frame(1.f / 60.f);
    long long allocations = bench::Allocations() - before;

    auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["live_feedback"] = static_cast<double>(engine.Get<eng::FeedbackSystem>().active().size());
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_ServicesFrame)->Unit(benchmark::kMicrosecond);

void BM_SmoothDamp(benchmark::State& state) {
    eng::Vec3 p(0.f), v(0.f), target(10.f, -3.f, 40.f);
    for (auto _ : state) {
        p = eng::SmoothDamp(p, target, v, 0.1f, -1.f, 1.f / 60.f);
        if (glm::length(target - p) < 1e-3f) p = eng::Vec3(0.f);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_SmoothDamp);

}  // namespace
