/*
 * Decides which effects may start and plays them through SDL_mixer when a device is open. The
 * constructor synthesises the samples and gives each effect a run of channels; Open wraps the
 * samples in chunks and groups the channels to match. Play books a voice by the caller's clock
 * first and only then turns to the device, so its answers do not depend on the hardware. The
 * chunks point into the sample vectors, which must not be resized while the device is open.
 */
#include "platform/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/EffectSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Log.h"

namespace {

// Channel 0 loops the tune; each effect's group follows, tagged with its index + 1.
constexpr int kTuneChannel = 0;
// The tune stays under the effects.
constexpr float kTuneVolume = 0.35f;

Mix_Chunk* Chunk(void* handle) { return static_cast<Mix_Chunk*>(handle); }

// Maps 0..1 to SDL_mixer's 0..128: 0.45 becomes 58.
int Volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

Mix_Chunk* Load(std::vector<int16_t>& pcm) {
  // QuickLoad keeps pointing at our buffer, which lives as long as the mixer.
  return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()), static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
}

}  // namespace

// Voices, restart interval and volume per effect. Voices must not exceed kMaximumVoices, because
// Play and VoicesSounding walk that many slots of the fixed endsAt array.
Mixer::Limits Mixer::LimitsOf(Sound::Effect effect) {
  using E = Sound::Effect;
  switch (effect) {
    case E::machineGunShot: return {3, 0.08, 0.45f};
    case E::rocketShot: return {3, 0.15, 0.6f};
    case E::flameShot: return {2, 0.2, 0.5f};
    case E::plasmaShot: return {3, 0.12, 0.5f};
    case E::bombShot: return {2, 0.2, 0.6f};
    case E::explosion: return {4, 0.1, 0.8f};
    case E::coin: return {3, 0.06, 0.5f};
    case E::merge: return {2, 0.15, 0.8f};
    case E::purchase: return {2, 0.12, 0.7f};
    case E::buttonTap: return {2, 0.06, 0.6f};
    case E::winJingle: return {1, 1.0, 0.9f};
    case E::loseJingle: return {1, 1.0, 0.9f};
  }
  return {};
}

Mixer::Mixer() : tune_(EffectSynth::Tune(kSampleRate)) {
  // Channels are handed out in enum order after the tune's: 1 to 3 for the machine gun, 4 to 6 for
  // the rocket, 7 and 8 for the flame. Open relies on the same numbering.
  int channel = kTuneChannel + 1;
  for (int i = 0; i < Sound::kEffectCount; ++i) {
    Channel& c = effects_[static_cast<size_t>(i)];
    c.pcm = EffectSynth::Make(static_cast<Sound::Effect>(i), kSampleRate);
    c.seconds = static_cast<double>(c.pcm.size()) / kSampleRate;
    c.firstChannel = channel;
    channel += LimitsOf(static_cast<Sound::Effect>(i)).voices;
  }
}

namespace {
EngineLocal<Mixer*> mixerOf;
}  // namespace

Mixer* Mixer::current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? mixerOf.in(*engine) : nullptr;
}

void Mixer::Attached(Engine& engine) {
  engine_ = &engine;
  mixerOf.in(engine) = this;
}

Mixer::~Mixer() {
  // Closes first, while the sample vectors that the chunks point into still exist. The engine's
  // entry is cleared only if it still names this mixer, so another one attached since stays
  // registered.
  Close();
  // The engine drops its subsystems before its other state.
  if (engine_ != nullptr && mixerOf.in(*engine_) == this) mixerOf.in(*engine_) = nullptr;
}

bool Mixer::Open() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("sound: no audio device, the game plays silently: ") + SDL_GetError());
    return false;
  }
  // A machine with no sound card: asking the driver to open its default device
  // would only add its own complaints to the line below. (-1: it cannot tell.)
  if (SDL_GetNumAudioDevices(0) == 0) {
    Log::Warning(std::string("sound: no audio device, the game plays silently (") + SDL_GetCurrentAudioDriver() +
                 " lists none)");
    // Each failure after the subsystem started shuts it down again, since SDL counts these starts
    // and Close only balances a successful Open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Exactly this format, converted by SDL for the device, so the buffers play as made.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    Log::Warning(std::string("sound: no audio device, the game plays silently: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = true;
  const Channel& last = effects_.back();
  // The last group's first channel plus its voices is the total, tune included: 28 + 1 = 29. This
  // needs loseJingle to stay last in the enum.
  Mix_AllocateChannels(last.firstChannel + LimitsOf(Sound::Effect::loseJingle).voices);
  for (int i = 0; i < Sound::kEffectCount; ++i) {
    Channel& c = effects_[static_cast<size_t>(i)];
    const Limits limits = LimitsOf(static_cast<Sound::Effect>(i));
    Mix_GroupChannels(c.firstChannel, c.firstChannel + limits.voices - 1, i + 1);
    chunks_[static_cast<size_t>(i)] = Load(c.pcm);
    // A chunk that failed to load stays null; its effect is still counted but makes no sound.
    if (chunks_[static_cast<size_t>(i)] != nullptr) Mix_VolumeChunk(Chunk(chunks_[static_cast<size_t>(i)]), Volume(limits.volume));
  }
  tuneChunk_ = Load(tune_);
  if (tuneChunk_ != nullptr) Mix_VolumeChunk(Chunk(tuneChunk_), Volume(kTuneVolume));
  // Applies a music setting chosen before the device was open.
  if (musicOn_) StartTune();
  return true;
}

void Mixer::Close() {
  // If the app already shut SDL down, the device went with it.
  if (!device_ || SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
  // Playback stops before the chunks are freed, so no channel is left reading one.
  Mix_HaltChannel(-1);
  for (void*& chunk : chunks_) {
    // Frees only the chunk's header; the samples belong to the vectors, so Open can wrap them
    // again.
    if (chunk != nullptr) Mix_FreeChunk(Chunk(chunk));
    chunk = nullptr;
  }
  if (tuneChunk_ != nullptr) Mix_FreeChunk(Chunk(tuneChunk_));
  tuneChunk_ = nullptr;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = false;
}

Mixer::Outcome Mixer::Play(Sound::Effect effect, double nowSeconds) {
  if (!soundOn_) return Outcome::soundOff;
  Channel& c = effects_[Index(effect)];
  const Limits limits = LimitsOf(effect);
  // A refused call leaves lastStart alone, so repeated attempts do not extend the wait.
  if (nowSeconds - c.lastStart < limits.restartSeconds) return Outcome::tooSoon;
  // A voice is free from the moment its end time is reached. Explosions last 0.8 s and have four
  // voices: starts at 0, 0.1, 0.2 and 0.3 fill them, and one at 0.4 gets voicesBusy.
  auto free = std::find_if(c.endsAt.begin(), c.endsAt.begin() + limits.voices,
                           [nowSeconds](double endsAt) { return endsAt <= nowSeconds; });
  if (free == c.endsAt.begin() + limits.voices) return Outcome::voicesBusy;
  *free = nowSeconds + c.seconds;
  c.lastStart = nowSeconds;
  ++c.starts;
  StartOnDevice(effect);
  return Outcome::played;
}

void Mixer::StartOnDevice(Sound::Effect effect) {
  if (!device_ || chunks_[Index(effect)] == nullptr) return;
  const int tag = static_cast<int>(Index(effect)) + 1;
  int channel = Mix_GroupAvailable(tag);
  // The device may lag the clock by a buffer: the oldest voice gives way.
  if (channel < 0) channel = Mix_GroupOldest(tag);
  if (channel >= 0) Mix_PlayChannel(channel, Chunk(chunks_[Index(effect)]), 0);
}

void Mixer::StartTune() {
  // Loops without end; the check for a playing channel keeps a repeated call from restarting the
  // tune at its beginning.
  if (device_ && tuneChunk_ != nullptr && Mix_Playing(kTuneChannel) == 0) Mix_PlayChannel(kTuneChannel, Chunk(tuneChunk_), -1);
}

void Mixer::SetSoundOn(bool on) {
  soundOn_ = on;
  if (on) return;
  // Silenced voices no longer count as busy. This comes before the device check so that a mixer
  // without one counts alike; lastStart stays, so the restart interval still holds when sound
  // returns.
  for (Channel& c : effects_) c.endsAt.fill(0.0);
  if (!device_) return;
  for (int i = 0; i < Sound::kEffectCount; ++i) Mix_HaltGroup(i + 1);
}

void Mixer::SetMusicOn(bool on) {
  // Kept even without a device, for Open to act on.
  musicOn_ = on;
  if (on) StartTune();
  else if (device_) Mix_HaltChannel(kTuneChannel);
}

bool Mixer::musicPlaying() const { return device_ && Mix_Playing(kTuneChannel) != 0; }

int Mixer::VoicesSounding(Sound::Effect effect, double nowSeconds) const {
  const Channel& c = effects_[Index(effect)];
  const int voices = LimitsOf(effect).voices;
  // The exact opposite of Play's test for a free voice, so the two agree at the instant a voice
  // ends.
  return static_cast<int>(
      std::count_if(c.endsAt.begin(), c.endsAt.begin() + voices, [nowSeconds](double endsAt) { return endsAt > nowSeconds; }));
}
