#include "platform/services/Haptics.h"

#include <SDL.h>

#include <mutex>
#include <string>

#include "platform/core/Log.h"

namespace {

SDL_GameController* Pad(void* handle) { return static_cast<SDL_GameController*>(handle); }

// SDL's controller subsystem is one per process and not safe to start, poll or
// stop from two threads at once; engines on two threads each have their Haptics.
std::mutex& ControllerLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

Haptics::Pattern Haptics::PatternOf(Type type) {
  // Phones play notifications as short double taps; a controller rumble is a
  // single pulse, so the notification kinds differ by strength and length.
  switch (type) {
    case Type::Selection: return {0.0f, 0.25f, 20};
    case Type::LightImpact: return {0.15f, 0.35f, 30};
    case Type::MediumImpact: return {0.4f, 0.55f, 45};
    case Type::HeavyImpact: return {0.8f, 0.8f, 60};
    case Type::Success: return {0.2f, 0.6f, 90};
    case Type::Warning: return {0.5f, 0.5f, 120};
    case Type::Failure: return {0.9f, 0.4f, 160};
  }
  return {};
}

Haptics::~Haptics() {
  const std::lock_guard<std::mutex> hold(ControllerLock());
  // If the app already shut SDL down, the controller went with it.
  if (!started_ || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  if (controller_ != nullptr) SDL_GameControllerClose(Pad(controller_));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Haptics::EnsureStarted() {
  if (started_) return true;
  if (unavailable_) return false;
  // Game controllers alone need no window and no video driver.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    unavailable_ = true;
    Log::Warning(std::string("haptics: game controllers unavailable, haptics are off: ") + SDL_GetError());
    return false;
  }
  started_ = true;
  return true;
}

bool Haptics::EnsureController() {
  if (controller_ != nullptr && SDL_GameControllerGetAttached(Pad(controller_))) return true;
  if (controller_ != nullptr) {
    SDL_GameControllerClose(Pad(controller_));
    controller_ = nullptr;
  }
  // Nobody may be pumping events in a headless run: refresh the device list here.
  SDL_JoystickUpdate();
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count && controller_ == nullptr; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  return controller_ != nullptr;
}

bool Haptics::Play(Type type) { return on_ && Rumble(type); }

bool Haptics::Rumble(Type type) {
  const std::lock_guard<std::mutex> hold(ControllerLock());
  if (!EnsureStarted() || !EnsureController()) return false;
  Pattern p = PatternOf(type);
  auto strength = [](float v) { return static_cast<Uint16>(SDL_clamp(v, 0.0f, 1.0f) * 65535.0f); };
  // A controller without motors answers -1; that is not worth a log line per tap.
  return SDL_GameControllerRumble(Pad(controller_), strength(p.lowFrequency), strength(p.highFrequency), p.durationMs) == 0;
}
