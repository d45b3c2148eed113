#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Sound.h"

// Makes the game's sounds in memory: mono 16-bit PCM at a given sample rate,
// from oscillators, noise and envelopes, with no sample files. Every buffer is
// deterministic (its noise comes from a fixed seed), starts and ends at
// silence, and is at most kMaximumSeconds long.
class EffectSynth {
 public:
  static constexpr double kMaximumSeconds = 2.0;

  // One effect's buffer.
  static std::vector<int16_t> Make(Sound::Effect effect, int sampleRate);
  // A short looping tune for the background: its end joins its start.
  static std::vector<int16_t> Tune(int sampleRate);
};
