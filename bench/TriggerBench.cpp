// Trigger detection under the run's load: one moving body (the player car) among 200 trigger
// volumes. Reports the cost of one fixed step's detection and delivery, and heap allocations
// per step (goal: 0 allocations, under 5 µs per step).
//
// Two layouts: the triggers standing still while the body drives through them, and the run's
// own picture, where the traffic (three triggers per car) streams past a body that only
// slides sideways.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include "AllocCounter.h"

namespace {

// Both layouts hold exactly this many triggers, so their costs per step can be compared.
constexpr int kTriggers = 200;
// The length of the loop in z: the driving body wraps at it in one layout, the streaming cars in
// the other.
constexpr float kFieldLength = 400.f;

// Sits on a trigger's object and tallies what is delivered to it. An enter adds 1 only when the
// other collider's object is tagged Player, while an exit counts whatever left.
class Counter : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override { enters += other.object()->CompareTag("Player"); }
    void OnTriggerExit(eng::Collider&) override { ++exits; }
    long long enters = 0, exits = 0;
};

eng::Collider* AddBox(eng::SceneObject* o, eng::Vec3 size, bool trigger) {
    auto* c = o->AddComponent<eng::Collider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

struct Scene {
    eng::SceneObject* body = nullptr;
    std::vector<eng::SceneObject*> movers;  // what moves each step besides the body
};

// Enters and exits are summed, so one complete pass through a trigger adds two events.
void Report(benchmark::State& state, long long allocations, long long events) {
    auto steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.counters["events_per_step"] = static_cast<double>(events) / steps;
}

void BM_StaticTriggers(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::Engine engine;
    eng::World& w = engine.world();
    std::vector<Counter*> counters;
    for (int i = 0; i < kTriggers; ++i) {
        eng::SceneObject* t = w.CreateObject("Gem");
        t->tag = "hPass";
        // The x term scatters the triggers over whole numbers from -5 to 5: i = 1 gives 37 % 11 -
        // 5 = -1, i = 2 gives 3. In z they stand 400 / 200 = 2 units apart.
        t->transform()->localPosition = {static_cast<float>((i * 37) % 11) - 5.f, 0.f, i * (kFieldLength / kTriggers)};
        AddBox(t, {2.f, 1.f, 1.5f}, true);
        counters.push_back(t->AddComponent<Counter>());
    }
    eng::SceneObject* car = w.CreateObject("Car");
    car->tag = "Player";
    AddBox(car, {1.f, 1.f, 2.f}, false);
    eng::Physics& physics = engine.Get<eng::Physics>();

    long long step = 0;
    // Time comes from the step count because physics.Step() is called directly, without an engine
    // frame. The count runs on from warm-up into the timed loop, so the car does not jump when
    // timing starts. At a 0.02 s step it advances 0.8 units, making a lap of 500 steps, the length
    // of the warm-up.
    auto move = [&] {
        float t = static_cast<float>(step++) * eng::Time::fixedDeltaTime;
        car->transform()->localPosition = {4.5f * std::sin(t * 1.3f), 0.f, std::fmod(t * 40.f, kFieldLength)};
    };
    for (int i = 0; i < 500; ++i) {  // lists grown, sweep order settled
        move();
        physics.Step();
    }
    // The tallies already hold the warm-up's events. Starting the later sum from minus this total
    // leaves only those of the timed steps.
    long long eventsBefore = 0;
    for (Counter* c : counters) eventsBefore += c->enters + c->exits;
    long long before = bench::Allocations();
    for (auto _ : state) {
        move();
        physics.Step();
    }
    long long allocations = bench::Allocations() - before;
    long long events = -eventsBefore;
    for (Counter* c : counters) events += c->enters + c->exits;
    Report(state, allocations, events);
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_StaticTriggers)->Unit(benchmark::kMicrosecond);

void BM_StreamingTraffic(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::Engine engine;
    eng::World& w = engine.world();
    std::vector<eng::SceneObject*> cars;
    std::vector<Counter*> counters;
    // Rounds up: 202 / 3 gives 67 cars. The first 66 carry 198 triggers and the last gets the
    // remaining two, both hPass, because the inner loop stops at kTriggers.
    const int carCount = (kTriggers + 2) / 3;
    for (int i = 0; i < carCount; ++i) {
        eng::SceneObject* car = w.CreateObject("Hurdle");
        car->transform()->localPosition = {static_cast<float>((i * 37) % 11) - 5.f, 0.f, i * (kFieldLength / carCount)};
        const char* tags[] = {"hPass", "hPass", "hurdle"};
        const float xs[] = {-2.f, 2.f, 0.f};
        for (int k = 0; k < 3 && static_cast<int>(counters.size()) < kTriggers; ++k) {
            // The triggers are children of the car, so moving one car transform carries all of its
            // triggers along.
            eng::SceneObject* t = w.CreateObject(tags[k], car->transform());
            t->tag = tags[k];
            t->transform()->localPosition = {xs[k], 0.f, 0.f};
            AddBox(t, k == 2 ? eng::Vec3(1.8f, 1.f, 4.f) : eng::Vec3(1.f, 1.f, 4.f), true);
            counters.push_back(t->AddComponent<Counter>());
        }
        cars.push_back(car);
    }
    eng::SceneObject* player = w.CreateObject("Car");
    player->tag = "Player";
    AddBox(player, {1.f, 1.f, 2.f}, false);
    eng::Physics& physics = engine.Get<eng::Physics>();

    long long step = 0;
    auto move = [&] {
        float t = static_cast<float>(step++) * eng::Time::fixedDeltaTime;
        player->transform()->localPosition.x = 4.5f * std::sin(t * 1.3f);
        for (eng::SceneObject* car : cars) {
            eng::Vec3& p = car->transform()->localPosition;
            p.z -= 0.6f;  // 30 units/s at a 0.02 s step
            // Adding the whole length keeps the spacing between cars: -20.2 becomes 379.8. The
            // wrap happens 20 units behind the player, whose z is never changed here.
            if (p.z < -20.f) p.z += kFieldLength;
        }
    };
    // Each car travels 500 * 0.6 = 300 units here, so many have already streamed past the player
    // before anything is counted.
    for (int i = 0; i < 500; ++i) {
        move();
        physics.Step();
    }
    long long eventsBefore = 0;
    for (Counter* c : counters) eventsBefore += c->enters + c->exits;
    long long before = bench::Allocations();
    for (auto _ : state) {
        move();
        physics.Step();
    }
    long long allocations = bench::Allocations() - before;
    long long events = -eventsBefore;
    for (Counter* c : counters) events += c->enters + c->exits;
    Report(state, allocations, events);
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_StreamingTraffic)->Unit(benchmark::kMicrosecond);

}  // namespace
