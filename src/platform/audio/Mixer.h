#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/core/Subsystem.h"

// Plays the game's sounds. Every effect is synthesised into memory when the
// mixer is made (EffectSynth); the device's channels are the voices, and a
// channel group per effect holds that effect's voices, so no one effect can
// drown the others.
//
// A start is refused, and nothing sounds, when
//   - sound is switched off,
//   - all of the effect's voices are still sounding (a voice sounds for the
//     length of its buffer from its start), or
//   - the effect started less than its restart interval ago (a machine gun
//     with ten barrels still clicks at most a dozen times a second).
// This bookkeeping runs on the clock the caller passes and does not need a
// device: a mixer that was never opened, or whose device failed to open,
// counts alike and plays silently. Only the window mode opens a device.
//
// Owned by the engine as a subsystem; the game reaches it through Sound::Play,
// which finds it through Mixer::current() without a search.
class Engine;

class Mixer : public Subsystem {
 public:
  static constexpr int kSampleRate = 22050;  // mono 16-bit

  // How one effect may sound.
  struct Limits {
    int voices = 1;                  // at once, 1..kMaximumVoices
    double restartSeconds = 0.1;     // the least time between two starts
    float volume = 1.0f;             // 0..1
  };
  static constexpr int kMaximumVoices = 4;
  static Limits LimitsOf(Sound::Effect effect);

  enum class Outcome { played, soundOff, voicesBusy, tooSoon };

  Mixer();
  ~Mixer() override;
  // The current engine's mixer (see Engine::Current), or nullptr.
  static Mixer* current();
  void Attached(Engine& engine) override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the audio device. False, with one line logged, when there is none;
  // the mixer then keeps counting and plays nothing. The tune starts when
  // music is on.
  bool Open();
  bool opened() const { return device_; }

  // Starts effect at nowSeconds (any steady clock, the same for every call).
  Outcome Play(Sound::Effect effect, double nowSeconds);

  // Sound off silences the effects at once and refuses new ones; music off
  // stops the tune. Both start on.
  void SetSoundOn(bool on);
  void SetMusicOn(bool on);
  bool soundOn() const { return soundOn_; }
  bool musicOn() const { return musicOn_; }
  // True while the tune plays on the device (never without one).
  bool musicPlaying() const;

  // How many times the effect has started since the mixer was made.
  int starts(Sound::Effect effect) const { return effects_[Index(effect)].starts; }
  // The effect's voices still sounding at nowSeconds.
  int VoicesSounding(Sound::Effect effect, double nowSeconds) const;
  // The synthesised samples of an effect and of the tune.
  const std::vector<int16_t>& samples(Sound::Effect effect) const { return effects_[Index(effect)].pcm; }
  const std::vector<int16_t>& tune() const { return tune_; }

 private:
  Engine* engine_ = nullptr;
  struct Channel {
    std::vector<int16_t> pcm;
    double seconds = 0.0;                            // the buffer's length
    std::array<double, kMaximumVoices> endsAt{};     // per voice; sounding while now < endsAt
    double lastStart = -1e9;
    int starts = 0;
    int firstChannel = 0;                            // the device channels of its group
  };
  static size_t Index(Sound::Effect effect) { return static_cast<size_t>(effect); }
  void StartOnDevice(Sound::Effect effect);
  void StartTune();
  void Close();

  std::array<Channel, Sound::kEffectCount> effects_;
  std::vector<int16_t> tune_;
  std::array<void*, Sound::kEffectCount> chunks_{};  // Mix_Chunk, while open
  void* tuneChunk_ = nullptr;
  bool device_ = false;
  bool soundOn_ = true;
  bool musicOn_ = true;
};
