#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/Sound.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/AudioDriver.h"
#include "support/LogCapture.h"

namespace {

using Effect = Sound::Effect;
using Outcome = Mixer::Outcome;

Effect EffectAt(int i) { return static_cast<Effect>(i); }

}  // namespace

// Every effect, tried every millisecond for three seconds: no more of its
// voices sound than its limit, no two starts are closer than its restart
// interval, a voice frees when its buffer has played, and an effect whose
// voices outlast that many restarts is refused for busy voices.
TEST(Mixer, VoicesAndRestartsStayWithinEachEffectsLimits) {
  Mixer mixer;
  for (int i = 0; i < Sound::kEffectCount; ++i) {
    const Effect effect = EffectAt(i);
    const Mixer::Limits limits = Mixer::LimitsOf(effect);
    const double seconds = static_cast<double>(mixer.samples(effect).size()) / Mixer::kSampleRate;
    SCOPED_TRACE("effect " + std::to_string(i));
    ASSERT_GE(limits.voices, 1);
    ASSERT_LE(limits.voices, Mixer::kMaximumVoices);
    double lastStart = -1.0;
    int played = 0;
    bool refusedBusy = false;
    for (int ms = 0; ms <= 3000; ++ms) {
      const double now = ms / 1000.0;
      const int before = mixer.VoicesSounding(effect, now);
      const Outcome outcome = mixer.Play(effect, now);
      if (outcome == Outcome::played) {
        if (lastStart >= 0.0) {
          EXPECT_GE(now - lastStart, limits.restartSeconds - 1e-9);
        }
        EXPECT_EQ(mixer.VoicesSounding(effect, now), before + 1);
        lastStart = now;
        ++played;
      }
      if (outcome == Outcome::voicesBusy) {
        EXPECT_EQ(before, limits.voices);
        refusedBusy = true;
      }
      if (outcome == Outcome::tooSoon) {
        EXPECT_LT(now - lastStart, limits.restartSeconds);
      }
      EXPECT_LE(mixer.VoicesSounding(effect, now), limits.voices);
    }
    EXPECT_GT(played, 1);
    EXPECT_EQ(refusedBusy, limits.voices * limits.restartSeconds < seconds);
    EXPECT_EQ(mixer.VoicesSounding(effect, 3.0 + seconds), 0);
  }
}

TEST(Mixer, StartsFollowTheRestartIntervalAndTheVoicesThatAreFree) {
  // The explosion has four voices of 0.8 s and restarts after 0.1 s.
  struct Case {
    double at;
    Outcome outcome;
  };
  const Case cases[] = {
      {0.0, Outcome::played},      {0.05, Outcome::tooSoon},    {0.1, Outcome::played},
      {0.21, Outcome::played},     {0.32, Outcome::played},     {0.45, Outcome::voicesBusy},
      {0.79, Outcome::voicesBusy}, {0.8, Outcome::played},      {0.85, Outcome::tooSoon},
      {0.95, Outcome::played},
  };
  ASSERT_EQ(Mixer::LimitsOf(Effect::explosion).voices, 4);
  ASSERT_DOUBLE_EQ(Mixer::LimitsOf(Effect::explosion).restartSeconds, 0.1);
  Mixer mixer;
  ASSERT_DOUBLE_EQ(static_cast<double>(mixer.samples(Effect::explosion).size()) / Mixer::kSampleRate, 0.8);
  for (const Case& c : cases) EXPECT_EQ(mixer.Play(Effect::explosion, c.at), c.outcome) << "at " << c.at;
  EXPECT_EQ(mixer.VoicesSounding(Effect::explosion, 0.95), 4);
  // The limits are per effect: a coin is not held back by the explosions.
  EXPECT_EQ(mixer.Play(Effect::coin, 1.0), Outcome::played);
}

TEST(Mixer, SoundOffRefusesAndSilencesEveryEffectUntilSwitchedOn) {
  Mixer mixer;
  ASSERT_EQ(mixer.Play(Effect::explosion, 0.0), Outcome::played);
  ASSERT_EQ(mixer.Play(Effect::winJingle, 0.0), Outcome::played);
  mixer.SetSoundOn(false);
  EXPECT_FALSE(mixer.soundOn());
  for (int i = 0; i < Sound::kEffectCount; ++i) {
    EXPECT_EQ(mixer.Play(EffectAt(i), 2.0), Outcome::soundOff) << "effect " << i;
    EXPECT_EQ(mixer.VoicesSounding(EffectAt(i), 0.1), 0) << "effect " << i;
  }
  mixer.SetSoundOn(true);
  EXPECT_EQ(mixer.Play(Effect::explosion, 2.0), Outcome::played);
  EXPECT_EQ(mixer.VoicesSounding(Effect::explosion, 2.0), 1);
}

TEST(Mixer, OnADummyDeviceTheTuneFollowsTheMusicSwitch) {
  const AudioDriver driver("dummy");
  Mixer mixer;
  ASSERT_TRUE(mixer.Open());
  EXPECT_TRUE(mixer.opened());
  EXPECT_TRUE(mixer.musicPlaying());
  mixer.SetMusicOn(false);
  EXPECT_FALSE(mixer.musicPlaying());
  // Music off leaves the effects alone.
  EXPECT_EQ(mixer.Play(Effect::merge, 0.0), Outcome::played);
  mixer.SetMusicOn(true);
  EXPECT_TRUE(mixer.musicPlaying());
  // Sound off leaves the music alone.
  mixer.SetSoundOn(false);
  EXPECT_TRUE(mixer.musicPlaying());
}

TEST(Mixer, WithoutADeviceItSaysSoOnceAndStillCounts) {
  const AudioDriver driver("no-such-driver");
  const LogCapture log;
  Mixer mixer;
  EXPECT_FALSE(mixer.Open());
  EXPECT_FALSE(mixer.opened());
  EXPECT_FALSE(mixer.musicPlaying());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, Log::Level::Warning);
  EXPECT_TRUE(log.Contains("plays silently"));
  EXPECT_EQ(mixer.Play(Effect::coin, 0.0), Outcome::played);
  EXPECT_EQ(mixer.Play(Effect::coin, 0.01), Outcome::tooSoon);
}

// The game's call reaches the engine's mixer only when it has a device open;
// elsewhere (headless, tests) it changes nothing.
TEST(Mixer, SoundPlayGoesToTheEnginesOpenMixerOnly) {
  const AudioDriver driver("dummy");
  Engine engine;
  Sound::Play(Effect::explosion);  // no mixer at all
  Mixer& mixer = engine.AddSubsystem(std::make_unique<Mixer>());
  Sound::Play(Effect::explosion);
  EXPECT_EQ(mixer.VoicesSounding(Effect::explosion, Time::unscaledTime()), 0);
  ASSERT_TRUE(mixer.Open());
  Sound::Play(Effect::explosion);
  EXPECT_EQ(mixer.VoicesSounding(Effect::explosion, Time::unscaledTime()), 1);
}
