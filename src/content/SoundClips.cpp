#include "content/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace content {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

// A sine table keeps the music loops cheap to make.
struct SineTable {
    // The table holds one entry more than kSize, so At can read v[i + 1] for the last step, i =
    // 4095, without wrapping.
    static constexpr int kSize = 4096;
    float v[kSize + 1];
    SineTable() {
        for (int i = 0; i <= kSize; ++i) v[i] = std::sin(kTau * static_cast<float>(i) / kSize);
    }
    // Folds the phase into one cycle first, so 2.25 reads as 0.25. Code that wraps its own phase
    // calls At directly and saves the floor.
    float operator()(float phase) const {  // phase in cycles
        return At(phase - std::floor(phase));
    }
    // Interpolates between neighbouring entries: phase 0.25 gives x = 1024 and f = 0, the crest of
    // the sine. A phase of 1 or more would index past the table.
    float At(float phase) const {  // phase in cycles, 0 <= phase < 1
        const float x = phase * kSize;
        const int i = static_cast<int>(x);
        const float f = x - static_cast<float>(i);
        return v[i] + (v[i + 1] - v[i]) * f;
    }
};
const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// Deterministic noise, so every process makes the same clips.
struct Noise {
    // The state must not be zero: shifting and xoring zero gives zero again, and the output would
    // stick at -1.
    std::uint32_t state = 0x9E3779B9u;
    float operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1 to 1; a state of 2^31 gives 0.
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

// A mono clip of silence, one second being 44100 samples. Starting from zeros lets the layers be
// added in whatever order suits.
eng::AudioClip Make(const char* name, float seconds) {
    eng::AudioClip c;
    c.name = name;
    c.sampleRate = kRate;
    c.channels = 1;
    c.samples.assign(static_cast<std::size_t>(seconds * kRate), 0.f);
    return c;
}

// Adds a tone with a gliding pitch, a few harmonics and an attack / exponential-decay envelope.
struct Tone {
    // The makers fill these fields by position, so their order matters as much as their names;
    // trailing fields left out keep the defaults here.
    float start = 0.f, length = 0.2f;
    float freq = 440.f, freqEnd = 0.f;  // 0: no glide
    float gain = 0.3f;
    float attack = 0.005f, decay = 6.f;  // decay: e-folds per second
    float h2 = 0.f, h3 = 0.f;            // harmonic levels
};

// Mixes the tone into what the clip already holds. A tone running past the end is cut there, but
// the start is not checked and must not be negative.
void Add(eng::AudioClip& clip, const Tone& t) {
    const SineTable& sine = Sine();
    const int from = static_cast<int>(t.start * kRate);
    const int n = std::min(static_cast<int>(t.length * kRate), static_cast<int>(clip.samples.size()) - from);
    if (n <= 0) return;
    const float f1 = t.freqEnd > 0.f ? t.freqEnd : t.freq;
    // The pitch moves linearly in phase step per sample, reaching freqEnd at the end of the n
    // samples really written, even when the clip cut the tone short.
    const float dStart = t.freq / kRate, dStep = (f1 - t.freq) / kRate / static_cast<float>(n);
    // The envelope is carried from sample to sample: one multiply instead of an exp.
    const float fall = std::exp(-t.decay / kRate);
    // At least one sample, so the divisions in the loop below can't be by zero.
    const int attack = std::max(1, static_cast<int>(t.attack * kRate));
    // The fade-out lasts 10 ms, or 30% of the tone when that is shorter: a 0.02 s tone fades over
    // 6 ms.
    const int release = std::max(1, static_cast<int>(std::min(0.01f, t.length * 0.3f) * kRate));
    float* out = clip.samples.data() + from;
    float p1 = 0.f, p2 = 0.f, p3 = 0.f, decay = 1.f;
    for (int i = 0; i < n; ++i) {
        const float d = dStart + dStep * static_cast<float>(i);
        // Summing the phase, rather than multiplying frequency by time, keeps the wave unbroken
        // while the pitch glides. One subtraction is enough to stay below 1 as long as the
        // frequency is below the sample rate.
        p1 += d;
        if (p1 >= 1.f) p1 -= 1.f;
        float s = sine.At(p1);
        if (t.h2 != 0.f) {
            p2 += 2.f * d;
            if (p2 >= 1.f) p2 -= 1.f;
            s += t.h2 * sine.At(p2);
        }
        if (t.h3 != 0.f) {
            p3 += 3.f * d;
            while (p3 >= 1.f) p3 -= 1.f;
            s += t.h3 * sine.At(p3);
        }
        float env = decay;
        if (i < attack) env *= static_cast<float>(i) / static_cast<float>(attack);
        if (n - i < release) env *= static_cast<float>(n - i) / static_cast<float>(release);  // no click at the end
        out[i] += t.gain * env * s;
        // The decay runs from the first sample, during the attack too, so a long attack with a
        // fast decay peaks below full gain.
        decay *= fall;
    }
}

// Band-limited-ish noise: a one-pole low-pass over white noise, with a swelling envelope.
void AddNoise(eng::AudioClip& clip, float start, float length, float gain, float smooth, float attack,
              float decay, std::uint32_t seed) {
    // The seed is xored into the fixed starting state, so one seed gives the same noise each time
    // and different seeds give unrelated clips.
    Noise noise;
    noise.state ^= seed;
    const int from = static_cast<int>(start * kRate);
    const int n = static_cast<int>(length * kRate);
    float lp = 0.f;
    for (int i = 0; i < n && from + i < static_cast<int>(clip.samples.size()); ++i) {
        const float time = static_cast<float>(i) / kRate;
        // A smooth of 1 passes the white noise unchanged; smaller values follow it more slowly and
        // sound duller.
        lp += (noise() - lp) * smooth;
        // The attack must be above zero, or the first sample would be 0 / 0. A decay of 0 holds
        // the level after the attack.
        float env = std::min(1.f, time / attack) * std::exp(-decay * time);
        const float left = length - time;
        if (left < 0.01f) env *= left / 0.01f;
        clip.samples[from + i] += gain * env * lp;
    }
}

// Noise through a band-pass filter whose centre glides from `fromHz` to `toHz` (a state-variable
// filter, retuned every sample), with the same swelling envelope as AddNoise.
void AddBand(eng::AudioClip& clip, float start, float length, float gain, float fromHz, float toHz, float q,
             float attack, float decay, std::uint32_t seed) {
    Noise noise;
    noise.state ^= seed;
    const int from = static_cast<int>(start * kRate);
    const int n = std::min(static_cast<int>(length * kRate), static_cast<int>(clip.samples.size()) - from);
    float low = 0.f, band = 0.f;
    const float damp = 1.f / q;
    for (int i = 0; i < n; ++i) {
        const float time = static_cast<float>(i) / kRate;
        const float hz = fromHz + (toHz - fromHz) * time / length;
        const float f = 2.f * std::sin(kTau * 0.5f * std::min(hz, 8000.f) / kRate);
        low += f * band;
        const float high = noise() - low - damp * band;
        band += f * high;
        float env = std::min(1.f, time / attack) * std::exp(-decay * time);
        const float left = length - time;
        if (left < 0.01f) env *= left / 0.01f;
        clip.samples[from + i] += gain * env * band;
    }
}

// Scales the clip so that its largest sample, of either sign, equals peak. It has to follow the
// last layer, since summed layers can exceed 1; a silent clip is left alone to avoid dividing by
// zero.
void Normalise(eng::AudioClip& clip, float peak) {
    float m = 0.f;
    for (float s : clip.samples) m = std::max(m, std::abs(s));
    if (m <= 0.f) return;
    const float k = peak / m;
    for (float& s : clip.samples) s *= k;
}

// Blends the end of a clip into its start so that it loops without a click.
void MakeLoopable(eng::AudioClip& clip, float seconds) {
    const auto n = static_cast<std::size_t>(seconds * kRate);
    auto& s = clip.samples;
    if (s.size() < 2 * n) return;
    const std::size_t tail = s.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // At i = 0 the sample is wholly s[tail], which originally followed s[tail - 1], the last
        // one kept, so the wrap from end to start continues the same wave.
        s[i] = s[i] * t + s[tail + i] * (1.f - t);
    }
    s.resize(tail);
}

// Equal temperament, twelve semitones to the octave: 12 gives 880 Hz and -12 gives 220 Hz.
float Note(int semitonesFromA4) { return 440.f * std::pow(2.f, semitonesFromA4 / 12.f); }

// A music loop: bass on the beat, a pad chord per bar and a plucked arpeggio on top.
struct Song {
    const char* name;
    float bpm;
    std::vector<std::vector<int>> chords;  // per bar, semitones from A4
    float padGain, arpGain, bassGain;
    int arpPerBeat;
    float arpDecay;
};

// Bars have four beats, so four chords at 100 bpm last 9.6 s. Each chord needs at least one note,
// because the bass reads chord[0].
eng::AudioClip Compose(const Song& s) {
    const float beat = 60.f / s.bpm;
    const float bar = beat * 4.f;
    const float length = bar * static_cast<float>(s.chords.size());
    // The extra quarter second catches plucks that ring past the last bar; MakeLoopable then folds
    // it into the start, which brings the loop back to a whole number of bars.
    eng::AudioClip c = Make(s.name, length + 0.25f);
    for (std::size_t b = 0; b < s.chords.size(); ++b) {
        const auto& chord = s.chords[b];
        const float t0 = bar * static_cast<float>(b);
        // The pad sits an octave below the written chord, and the bass below it two octaves under
        // the chord's first note.
        for (int n : chord)
            Add(c, {t0, bar, Note(n - 12), 0.f, s.padGain, 0.25f, 0.6f, 0.25f, 0.f});
        for (int k = 0; k < 4; ++k)
            Add(c, {t0 + beat * k, beat * 0.9f, Note(chord[0] - 24), 0.f, s.bassGain, 0.01f, 3.f, 0.4f, 0.15f});
        const int steps = 4 * s.arpPerBeat;
        for (int k = 0; k < steps; ++k) {
            // Climbs the chord, then repeats it an octave higher: with three notes, steps 0 to 2
            // are as written, 3 to 5 are raised by 12, and step 6 starts again.
            const int n = chord[k % chord.size()] + ((k / chord.size()) % 2 ? 12 : 0);
            Add(c, {t0 + beat * k / s.arpPerBeat, beat / s.arpPerBeat * 1.5f, Note(n), 0.f, s.arpGain, 0.004f,
                    s.arpDecay, 0.2f, 0.05f});
        }
    }
    MakeLoopable(c, 0.25f);
    // Comes after the blend, which can change the peak.
    Normalise(c, 0.5f);
    return c;
}

// Each part of the set on its own, so that a scene's preparation makes only what it needs, one
// job at a time.
void MakeInterface(SoundClips& k) {
    k.click = Make("click", 0.06f);
    Add(k.click, {0.f, 0.06f, 1400.f, 900.f, 0.5f, 0.001f, 60.f, 0.2f, 0.f});
    Normalise(k.click, 0.5f);

    k.close = Make("close", 0.12f);
    Add(k.close, {0.f, 0.12f, 700.f, 500.f, 0.4f, 0.002f, 25.f});
    Normalise(k.close, 0.45f);

    k.select = Make("select", 0.16f);
    Add(k.select, {0.f, 0.07f, Note(12), 0.f, 0.4f, 0.002f, 20.f, 0.2f});
    Add(k.select, {0.07f, 0.09f, Note(19), 0.f, 0.4f, 0.002f, 18.f, 0.2f});
    Normalise(k.select, 0.5f);

    k.success = Make("success", 0.7f);
    for (int i = 0; i < 3; ++i)
        Add(k.success, {0.08f * i, 0.7f - 0.08f * i, Note(15 + 4 * i - (i == 2 ? 1 : 0)), 0.f, 0.3f, 0.003f, 5.f, 0.3f, 0.1f});
    Normalise(k.success, 0.55f);

    k.fail = Make("fail", 0.36f);
    Add(k.fail, {0.f, 0.16f, 392.f, 0.f, 0.4f, 0.005f, 8.f, 0.3f, 0.15f});
    Add(k.fail, {0.16f, 0.2f, 311.f, 0.f, 0.4f, 0.005f, 7.f, 0.3f, 0.15f});
    Normalise(k.fail, 0.5f);

    k.fuel = Make("fuel", 0.45f);
    for (int i = 0; i < 3; ++i) Add(k.fuel, {0.13f * i, 0.14f, 220.f + 60.f * i, 520.f + 80.f * i, 0.4f, 0.005f, 12.f});
    Normalise(k.fuel, 0.5f);

    k.pause = Make("pause", 0.24f);
    Add(k.pause, {0.f, 0.1f, Note(7), 0.f, 0.4f, 0.003f, 14.f, 0.2f});
    Add(k.pause, {0.1f, 0.14f, Note(0), 0.f, 0.4f, 0.003f, 12.f, 0.2f});
    Normalise(k.pause, 0.5f);

    k.win = Make("win", 1.7f);
    {
        const int melody[] = {3, 7, 10, 15, 10, 15};
        const float at[] = {0.f, 0.15f, 0.3f, 0.45f, 0.7f, 0.85f};
        for (int i = 0; i < 6; ++i)
            Add(k.win, {at[i], i == 5 ? 0.85f : 0.3f, Note(melody[i]), 0.f, 0.3f, 0.004f, i == 5 ? 3.f : 7.f, 0.3f, 0.1f});
        for (int n : {3, 7, 10}) Add(k.win, {0.85f, 0.85f, Note(n - 12), 0.f, 0.15f, 0.02f, 2.5f, 0.2f});
    }
    Normalise(k.win, 0.6f);

    k.lose = Make("lose", 1.3f);
    {
        const int melody[] = {7, 6, 5, 2};
        for (int i = 0; i < 4; ++i)
            Add(k.lose, {0.22f * i, i == 3 ? 0.64f : 0.24f, Note(melody[i] - 5), 0.f, 0.35f, 0.01f, i == 3 ? 3.f : 6.f, 0.35f, 0.2f});
    }
    Normalise(k.lose, 0.55f);

    k.garage = Make("garage", 0.4f);
    Add(k.garage, {0.f, 0.4f, Note(-5), 0.f, 0.35f, 0.005f, 7.f, 0.3f});
    Add(k.garage, {0.f, 0.4f, Note(2), 0.f, 0.25f, 0.005f, 7.f, 0.2f});
    AddNoise(k.garage, 0.f, 0.3f, 0.15f, 0.05f, 0.08f, 8.f, 7u);
    Normalise(k.garage, 0.5f);

    k.shop = Make("shop", 0.3f);
    Add(k.shop, {0.f, 0.08f, 988.f, 0.f, 0.35f, 0.002f, 15.f, 0.25f});
    Add(k.shop, {0.08f, 0.22f, 1319.f, 0.f, 0.35f, 0.002f, 10.f, 0.25f});
    Normalise(k.shop, 0.5f);

    k.start = Make("start", 0.8f);
    Add(k.start, {0.f, 0.8f, 70.f, 210.f, 0.4f, 0.03f, 1.5f, 0.6f, 0.4f});
    AddNoise(k.start, 0.f, 0.8f, 0.1f, 0.1f, 0.05f, 2.f, 11u);
    Normalise(k.start, 0.55f);

    // A low thump you feel (a kick's falling pitch, 150 Hz down to 50) with a crunch on top in
    // the band a phone speaker plays, so the hit is heard there too.
    k.hit = Make("hit", 0.45f);
    Add(k.hit, {0.f, 0.45f, 150.f, 50.f, 0.9f, 0.002f, 9.f, 0.35f, 0.1f});
    AddBand(k.hit, 0.f, 0.22f, 0.9f, 900.f, 2400.f, 1.2f, 0.001f, 18.f, 23u);
    Add(k.hit, {0.f, 0.03f, 1800.f, 600.f, 0.25f, 0.0005f, 90.f});
    Normalise(k.hit, 0.7f);

    // The whoosh of a car going by close: air that rises in pitch as it swells, then falls away
    // quickly. Played a step higher for each close pass of a chain.
    k.closePass = Make("closePass", 0.5f);
    AddBand(k.closePass, 0.f, 0.5f, 1.f, 500.f, 2600.f, 2.5f, 0.28f, 7.f, 31u);
    Add(k.closePass, {0.05f, 0.4f, 300.f, 700.f, 0.12f, 0.2f, 6.f, 0.3f});
    Normalise(k.closePass, 0.65f);

    k.pickUp = Make("pickUp", 0.22f);
    Add(k.pickUp, {0.f, 0.1f, Note(22), 0.f, 0.3f, 0.002f, 18.f, 0.15f});
    Add(k.pickUp, {0.06f, 0.16f, Note(27), 0.f, 0.3f, 0.002f, 14.f, 0.15f});
    Normalise(k.pickUp, 0.5f);

    k.powerUp = Make("powerUp", 0.45f);
    Add(k.powerUp, {0.f, 0.45f, 400.f, 1300.f, 0.35f, 0.005f, 3.f, 0.3f});
    Normalise(k.powerUp, 0.5f);

    // One tick per second; the clip is exactly one second so the loop keeps time.
    k.timmer = Make("timmer", 1.f);
    Add(k.timmer, {0.f, 0.05f, 2000.f, 1800.f, 0.5f, 0.001f, 50.f, 0.1f});
    Normalise(k.timmer, 0.45f);

}

void MakeDriving(SoundClips& k) {
    k.carSkid = Make("carSkid", 1.1f);
    AddNoise(k.carSkid, 0.f, 1.1f, 0.5f, 0.35f, 0.001f, 0.f, 41u);
    for (std::size_t i = 0; i < k.carSkid.samples.size(); ++i)  // the squeal of rubber
        k.carSkid.samples[i] += 0.12f * Sine()(static_cast<float>(i) * (1750.f + 40.f * std::sin(i * 0.0004f)) / kRate);
    MakeLoopable(k.carSkid, 0.1f);
    Normalise(k.carSkid, 0.4f);

    // The engine, made to be played at a changing rate (the car sets its pitch from the road's
    // speed): a 100 Hz firing note with its energy in the harmonics from 200 Hz to 2 kHz, where a
    // phone speaker plays, a lope of half orders and a little breath of noise on each firing.
    // Whole-hertz partials over exactly one second loop seamlessly; the noise is blended round.
    k.engine = Make("engine", 1.1f);
    {
        constexpr float kFiring = 100.f;
        // Level of each harmonic of the firing note, from the first.
        constexpr float kHarmonics[] = {0.15f, 0.45f, 0.7f, 1.f, 0.8f, 0.75f, 0.5f, 0.55f, 0.35f, 0.35f,
                                        0.28f, 0.25f, 0.18f, 0.15f, 0.12f, 0.1f, 0.08f, 0.06f};
        constexpr float kHalfOrders[] = {0.12f, 0.1f, 0.12f, 0.08f};  // 50, 150, 250, 350 Hz
        for (std::size_t i = 0; i < k.engine.samples.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            float v = 0.f;
            for (std::size_t h = 0; h < std::size(kHarmonics); ++h)
                v += kHarmonics[h] * Sine()(t * kFiring * static_cast<float>(h + 1) + 0.37f * static_cast<float>(h * h));
            for (std::size_t h = 0; h < std::size(kHalfOrders); ++h)
                v += kHalfOrders[h] * Sine()(t * kFiring * (static_cast<float>(h) + 0.5f));
            k.engine.samples[i] = v;
        }
        eng::AudioClip breath = Make("breath", 1.1f);
        AddBand(breath, 0.f, 1.1f, 1.f, 700.f, 700.f, 1.5f, 0.001f, 0.f, 53u);
        for (std::size_t i = 0; i < breath.samples.size(); ++i) {
            const float pulse = Sine()(static_cast<float>(i) * kFiring / kRate);
            k.engine.samples[i] += 0.45f * breath.samples[i] * pulse * pulse;
        }
    }
    MakeLoopable(k.engine, 0.1f);
    Normalise(k.engine, 0.3f);

    // Laid over the engine while the tyres skid, at the engine's pitch: the harsh upper
    // harmonics of the same note, rattling on every firing.
    k.engineRasp = Make("engineRasp", 1.1f);
    {
        constexpr float kFiring = 100.f;
        for (std::size_t i = 0; i < k.engineRasp.samples.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            float v = 0.f;
            for (int h = 5; h <= 24; ++h)
                v += (h % 2 ? 1.f : 0.55f) / std::sqrt(static_cast<float>(h)) * Sine()(t * kFiring * static_cast<float>(h));
            k.engineRasp.samples[i] = v;
        }
        eng::AudioClip grit = Make("grit", 1.1f);
        AddBand(grit, 0.f, 1.1f, 1.f, 1600.f, 1600.f, 1.f, 0.001f, 0.f, 59u);
        for (std::size_t i = 0; i < grit.samples.size(); ++i) {
            const float phase = static_cast<float>(i) * kFiring / kRate;
            const float gate = Sine()(phase) > 0.3f ? 1.f : 0.25f;  // a rattle on every firing
            k.engineRasp.samples[i] = k.engineRasp.samples[i] * gate + 2.f * grit.samples[i] * gate;
        }
    }
    MakeLoopable(k.engineRasp, 0.1f);
    Normalise(k.engineRasp, 0.3f);
}

// Semitones from A4: A minor is 0, C major is 3.
void MakeGarageMusic0(SoundClips& k) {
    k.garageMusic[0] = Compose({"Garage Groove", 100.f, {{3, 7, 10}, {-4, 0, 3}, {-7, -3, 0}, {-2, 2, 5}}, 0.05f, 0.09f,
                                0.16f, 2, 9.f});
}

void MakeGarageMusic1(SoundClips& k) {
    k.garageMusic[1] = Compose({"Garage Chill", 88.f, {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-5, -1, 2}}, 0.06f, 0.08f,
                                0.15f, 2, 7.f});
}

void MakeRunMusic0(SoundClips& k) {
    k.runMusic[0] = Compose({"Highway Drive", 128.f, {{0, 3, 7}, {-4, -1, 3}, {-7, -4, 0}, {-5, -1, 2}}, 0.04f, 0.1f,
                             0.2f, 4, 12.f});
}

void MakeRunMusic1(SoundClips& k) {
    k.runMusic[1] = Compose({"Night Run", 136.f, {{-2, 2, 5}, {-5, -2, 2}, {-9, -5, -2}, {-4, 0, 3}}, 0.04f, 0.1f, 0.2f,
                             4, 14.f});
}

using MakePart = void (*)(SoundClips&);
// MakeSoundPart indexes this table with the SoundPart value, so the order must match the enum. A
// missing entry would compile and leave a null pointer to call.
constexpr MakePart kMakers[kSoundPartCount] = {MakeInterface,    MakeDriving,   MakeGarageMusic0,
                                               MakeGarageMusic1, MakeRunMusic0, MakeRunMusic1};

// The process's one set: clips keep their addresses from the start (scenes wire them before they
// are made); each part is made once, on the game thread.
struct Store {
    SoundClips clips;
    bool made[kSoundPartCount] = {};
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

// Fills a separate set and leaves the store and its flags untouched, so each call does the whole
// synthesis again.
SoundClips BuildSoundClips() {
    SoundClips k;
    for (MakePart make : kMakers) make(k);
    return k;
}

const SoundClips& SoundSlots() { return TheStore().clips; }

// A value outside the table or a part already made returns at once. The flag is set after the
// maker returns, so one that throws can be tried again.
void MakeSoundPart(SoundPart part) {
    Store& s = TheStore();
    const auto i = static_cast<std::size_t>(part);
    if (i >= kSoundPartCount || s.made[i]) return;
    kMakers[i](s.clips);
    s.made[i] = true;
}

bool SoundPartMade(SoundPart part) {
    const auto i = static_cast<std::size_t>(part);
    return i < kSoundPartCount && TheStore().made[i];
}

void ReleaseSoundPart(SoundPart part, eng::AudioSystem& audio) {
    Store& s = TheStore();
    eng::AudioClip* clip = nullptr;
    switch (part) {
        case SoundPart::GarageMusic0: clip = &s.clips.garageMusic[0]; break;
        case SoundPart::GarageMusic1: clip = &s.clips.garageMusic[1]; break;
        case SoundPart::RunMusic0: clip = &s.clips.runMusic[0]; break;
        case SoundPart::RunMusic1: clip = &s.clips.runMusic[1]; break;
        case SoundPart::Interface:
        case SoundPart::Driving: return;
    }
    const auto i = static_cast<std::size_t>(part);
    if (!s.made[i]) return;
    audio.Forget(*clip);
    std::vector<float>().swap(clip->samples);
    s.made[i] = false;
}

void AddSoundReleases(std::initializer_list<SoundPart> parts, std::vector<std::function<void()>>& jobs) {
    for (SoundPart part : parts)
        if (SoundPartMade(part))
            jobs.emplace_back([part] { ReleaseSoundPart(part, eng::Engine::Current().Get<eng::AudioSystem>()); });
}

// A part listed twice gets two jobs, but the second finds it made and does nothing. The job holds
// its own copy of the part, since the list may be gone by the time it runs.
void AddSoundJobs(std::initializer_list<SoundPart> parts, std::vector<std::function<void()>>& jobs) {
    for (SoundPart part : parts)
        if (!SoundPartMade(part)) jobs.emplace_back([part] { MakeSoundPart(part); });
}

void ForgetMadeSounds() {
    Store& s = TheStore();
    for (std::size_t i = 0; i < kSoundPartCount; ++i) s.made[i] = false;
    // Assigned member by member in place, so every clip keeps the address scenes wired.
    s.clips = SoundClips{};
}

const SoundClips& Sounds() {
    for (std::size_t i = 0; i < kSoundPartCount; ++i) MakeSoundPart(static_cast<SoundPart>(i));
    return TheStore().clips;
}

}  // namespace content
