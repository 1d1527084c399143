#pragma once
#include "platform/EngineInternal.h"
// The game's sound through SDL2_mixer: every voice (music, effects, their temporary copies, the
// car's engine and skid loops) on a mixer channel, volumes and playback rates applied live.
// A clip already at the device's rate and channel count is played from its own samples; any
// other is resampled once. The bus is mixed in floats and ends in a peak limiter, so no mix
// reaches full scale.
#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace eng::sdl {

// Opens the audio device. nullptr (and the reason in `why`) when there is none.
std::unique_ptr<MixerBackend> OpenSdlMixer(std::string& why);

}  // namespace eng::sdl
