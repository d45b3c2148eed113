/*
 * Keeps one set of switches per engine and pushes them to its mixer and haptics. Of ties a set to
 * its engine, Load picks the file and reads it, and Set changes one value, applies it and rewrites
 * the file. Until Of has run, Apply does nothing.
 */
#include "framework/Preferences.h"

#include "framework/PreferencesFile.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Log.h"
#include "platform/services/Haptics.h"

namespace StandardAssets {

namespace {
EngineLocal<Preferences> preferencesOf;
}  // namespace

const char* Preferences::Name(Switch s) {
  switch (s) {
    case Switch::sound: return "sound";
    case Switch::music: return "music";
    case Switch::haptics: return "haptics";
  }
  return "";
}

Preferences& Preferences::Of(Engine& engine) {
  Preferences& preferences = preferencesOf.in(engine);
  preferences.engine_ = &engine;
  return preferences;
}

void Preferences::Load(const std::string& dataDirectory) {
  path_ = dataDirectory.empty() ? std::string() : dataDirectory + "/" + PreferencesFile::kFileName;
  // Without a data directory the path stays empty, so the defaults hold and Set writes no file.
  values_ = path_.empty() ? kDefaults : PreferencesFile::Read(path_);
  Apply();
}

void Preferences::Set(Switch s, bool on) {
  values_[static_cast<std::size_t>(s)] = on;
  // Applied before the write, so the switch is in effect even when the write fails.
  Apply();
  if (path_.empty()) return;
  std::string error;
  if (!PreferencesFile::Write(path_, values_, &error))
    Log::Warning("settings: " + error + "; the switch holds until the game closes");
}

void Preferences::Apply() const {
  if (engine_ == nullptr) return;
  if (Mixer* mixer = engine_->FindSubsystem<Mixer>()) {
    mixer->SetSoundOn(on(Switch::sound));
    mixer->SetMusicOn(on(Switch::music));
  }
  if (Haptics* haptics = engine_->FindSubsystem<Haptics>()) haptics->SetOn(on(Switch::haptics));
}

}  // namespace StandardAssets
