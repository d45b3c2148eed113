#pragma once

// The game's one call for sound: Sound::Play(Sound::Effect::explosion). It
// plays through the current engine's Mixer, and does nothing when there is
// none or it has no device open (headless runs and tests), so game code calls
// it without asking.
class Sound {
 public:
  // Every effect the game has; each is synthesised by EffectSynth. kEffectCount
  // follows the last one.
  enum class Effect {
    machineGunShot,
    rocketShot,
    flameShot,
    plasmaShot,
    bombShot,
    explosion,
    coin,
    merge,
    purchase,
    buttonTap,
    winJingle,
    loseJingle,
  };
  static constexpr int kEffectCount = static_cast<int>(Effect::loseJingle) + 1;

  // Starts effect on the current engine's Mixer, on the engine's unscaled clock.
  static void Play(Effect effect);
};
