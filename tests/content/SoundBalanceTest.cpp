// How the made sounds sit together as the sound manager plays them: effects at the player's
// volume, music at a quarter of it. Every effect must stand at least 6 dB above every music
// track in the octave band where the effect is loudest, or it is lost under the music on a
// phone; and the engine note must keep most of its energy above 150 Hz, where a phone's
// speaker still plays, at every pitch the road can give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "content/SoundClips.h"
#include "scenes/RunSceneSettings.h"

namespace {

using Spectrum = std::vector<double>;  // power per bin

// Power spectrum of a mono clip, zero-padded to a power of two.
Spectrum PowerOf(const std::vector<float>& samples, std::size_t& size) {
    size = 1;
    while (size < samples.size()) size <<= 1;
    std::vector<std::complex<double>> a(size);
    for (std::size_t i = 0; i < samples.size(); ++i) a[i] = samples[i];
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
        for (std::size_t i = 0; i < size; i += len) {
            std::complex<double> z = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, z *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * z;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    Spectrum p(size / 2);
    for (std::size_t k = 0; k < size / 2; ++k) p[k] = std::norm(a[k]);
    return p;
}

// Mean power in each octave band (centres 63 Hz .. 8 kHz) of a clip played at `gain`.
constexpr int kBands = 8;
constexpr double kCentres[kBands] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};

std::array<double, kBands> Bands(const eng::AudioClip& clip, double gain) {
    std::size_t size = 0;
    const Spectrum p = PowerOf(clip.samples, size);
    std::array<double, kBands> out{};
    const double hzPerBin = static_cast<double>(clip.sampleRate) / static_cast<double>(size);
    for (std::size_t k = 1; k < p.size(); ++k) {
        const double hz = static_cast<double>(k) * hzPerBin;
        for (int b = 0; b < kBands; ++b)
            if (hz >= kCentres[b] / std::sqrt(2.0) && hz < kCentres[b] * std::sqrt(2.0)) out[b] += p[k];
    }
    // Parseval: the sum over bins, over the clip's length, is its mean power.
    const double n = static_cast<double>(clip.samples.size());
    for (double& e : out) e = e * gain * gain * 2.0 / (n * static_cast<double>(size));
    return out;
}

double Db(double ratio) { return 10.0 * std::log10(ratio); }

TEST(SoundBalanceTest, EveryEffectStandsAboveTheMusicInItsOwnBand) {
    const content::SoundClips& k = content::Sounds();
    constexpr double kMusicShare = 0.25;  // the sound manager's music share of the volume
    const eng::AudioClip* effects[] = {&k.click,  &k.select, &k.success, &k.fail,      &k.fuel,
                                       &k.pause,  &k.win,    &k.lose,    &k.garage,    &k.shop,
                                       &k.start,  &k.hit,    &k.closePass, &k.pickUp, &k.powerUp,
                                       &k.timmer};
    const eng::AudioClip* music[] = {&k.runMusic[0], &k.runMusic[1], &k.garageMusic[0], &k.garageMusic[1]};
    std::vector<std::array<double, kBands>> musicBands;
    for (const eng::AudioClip* m : music) musicBands.push_back(Bands(*m, kMusicShare));
    for (const eng::AudioClip* e : effects) {
        const auto bands = Bands(*e, 1.0);
        const int own = static_cast<int>(std::max_element(bands.begin(), bands.end()) - bands.begin());
        for (std::size_t m = 0; m < std::size(music); ++m) {
            const double margin = Db(bands[own] / musicBands[m][own]);
            EXPECT_GE(margin, 6.0) << e->name << " in the " << kCentres[own] << " Hz band under " << music[m]->name;
        }
    }
}

TEST(SoundBalanceTest, TheEngineKeepsItsEnergyWhereAPhonePlaysAtEveryRoadSpeed) {
    const content::SoundClips& k = content::Sounds();
    const EngineTone& tone = scenes::run_settings::kEngineTone;
    std::size_t size = 0;
    const Spectrum p = PowerOf(k.engine.samples, size);
    const double hzPerBin = static_cast<double>(k.engine.sampleRate) / static_cast<double>(size);
    // Played at pitch r, a partial at f sounds at r x f.
    for (float speed : {tone.fullSpeed, tone.fullSpeed - 10.f, tone.fullSpeed * 0.5f}) {
        const double rate = tone.PitchFor(speed);
        double low = 0.0, total = 0.0, top = 0.0;
        for (std::size_t b = 1; b < p.size(); ++b) {
            const double hz = static_cast<double>(b) * hzPerBin * rate;
            total += p[b];
            if (hz < 150.0) low += p[b];
            if (hz < 2000.0) top += p[b];
        }
        SCOPED_TRACE("road speed " + std::to_string(speed));
        EXPECT_LT(low / total, 0.25) << "share below 150 Hz";
        EXPECT_GT(top / total, 0.8) << "share below 2 kHz";
    }
}

}  // namespace
