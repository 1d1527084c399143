// Start-up cost of the procedural content: every car model and wheel, the pictures, and every
// synthesised clip and music loop. Goal: under 150 ms for all of it in a release build.
#include <benchmark/benchmark.h>

#include "content/CarModels.h"
#include "content/Pictures.h"
#include "content/SoundClips.h"

namespace {

void BM_CarModels(benchmark::State& state) {
    for (auto _ : state) {
        content::CarModels m = content::BuildCarModels();
        benchmark::DoNotOptimize(m.categoryCars.data());
    }
}
BENCHMARK(BM_CarModels)->Unit(benchmark::kMillisecond);

void BM_Pictures(benchmark::State& state) {
    for (auto _ : state) {
        content::Pictures p = content::BuildPictures();
        benchmark::DoNotOptimize(p.loading[0].rgba.data());
    }
}
BENCHMARK(BM_Pictures)->Unit(benchmark::kMillisecond);

// A loading background painted at a 1280x720 window's size, as the first frame shows it.
void BM_ScreenBackground(benchmark::State& state) {
    const content::Pictures& art = content::Art();
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        art.loading[0].paintAt(1280, 720, 0, 720, rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_ScreenBackground)->Unit(benchmark::kMillisecond);

void BM_SoundClips(benchmark::State& state) {
    for (auto _ : state) {
        content::SoundClips k = content::BuildSoundClips();
        benchmark::DoNotOptimize(k.runMusic[0].samples.data());
    }
}
BENCHMARK(BM_SoundClips)->Unit(benchmark::kMillisecond);

// Everything the game generates for its cars, pictures and sounds, as one start-up would.
void BM_AllGameContent(benchmark::State& state) {
    for (auto _ : state) {
        content::CarModels m = content::BuildCarModels();
        content::Pictures p = content::BuildPictures();
        content::SoundClips k = content::BuildSoundClips();
        benchmark::DoNotOptimize(m.wheel.positions.data());
        benchmark::DoNotOptimize(p.gem.rgba.data());
        benchmark::DoNotOptimize(k.click.samples.data());
    }
}
BENCHMARK(BM_AllGameContent)->Unit(benchmark::kMillisecond);

}  // namespace
