#include "platform/audio/EffectSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"

namespace {

int Peak(const std::vector<int16_t>& pcm) {
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Every buffer is audible, bounded in length, starts and ends near silence
// (no click when a voice starts or stops) and is the same every time.
void ExpectPlayable(const std::vector<int16_t>& pcm, double maximumSeconds) {
  ASSERT_FALSE(pcm.empty());
  EXPECT_LE(static_cast<double>(pcm.size()) / Mixer::kSampleRate, maximumSeconds);
  EXPECT_GT(Peak(pcm), 32767 / 10);
  EXPECT_LT(std::abs(static_cast<int>(pcm.front())), 1000);
  EXPECT_EQ(pcm.back(), 0);
  // Clipped through most of its length would be a fault of the mix.
  const auto clipped = std::count_if(pcm.begin(), pcm.end(), [](int16_t s) { return s == 32767 || s == -32767; });
  EXPECT_LT(clipped, static_cast<long>(pcm.size() / 100));
}

}  // namespace

TEST(EffectSynth, EveryEffectIsAShortAudibleRepeatableBuffer) {
  for (int i = 0; i < Sound::kEffectCount; ++i) {
    const auto effect = static_cast<Sound::Effect>(i);
    SCOPED_TRACE("effect " + std::to_string(i));
    const std::vector<int16_t> pcm = EffectSynth::Make(effect, Mixer::kSampleRate);
    ExpectPlayable(pcm, EffectSynth::kMaximumSeconds);
    EXPECT_EQ(pcm, EffectSynth::Make(effect, Mixer::kSampleRate));
  }
}

TEST(EffectSynth, TheTuneIsABoundedLoop) {
  const std::vector<int16_t> tune = EffectSynth::Tune(Mixer::kSampleRate);
  ExpectPlayable(tune, 10.0);
  // Its notes are over before the loop joins: the last 10 ms are quiet.
  const std::vector<int16_t> tail(tune.end() - Mixer::kSampleRate / 100, tune.end());
  EXPECT_LT(Peak(tail), 32767 / 100);
}
