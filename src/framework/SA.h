#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/SaveData.h"
#include "framework/SettingsData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneSingleton.h"

class TextSettingsData;

namespace StandardAssets {

class Initialize;

// The app framework's facade: the run state, the start and end of runs with
// their events, saving, scene changes, haptics and a real-time timer. Its state
// lives for the whole app: it is engine-local (see EngineLocal.h), so it is made
// with the engine and a new engine starts from a fresh app state. The one
// behaviour instance sits on the persistent boot entity and only runs the
// delayed end of a run.
class SA : public Behaviour {
 public:
  enum class HapticTypes : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
  };

  static inline SceneSingleton<SA> instance;
  static inline SceneSingleton<StandardAssets::Initialize> Init;
  // The settings asset loaded at boot (the resource, or defaults owned here).
  static inline EngineLocal<SettingsData*> Settings;
  // The progress record; never empty after boot.
  static inline EngineLocal<std::unique_ptr<StandardAssets::SaveData>> SaveData;
  static inline EngineLocal<::TextSettingsData*> TextSettingsData;

  // Raised when a run starts, and when it ends (true for a win). Only
  // ReloadScene empties them.
  static inline Event<> onStart;
  static inline Event<bool> onEnd;

  static bool IsGame() { return isGame_; }
  // Writes the development log line "IsGame set true/false" first.
  static void SetIsGame(bool value);

  static void StartGame(bool openPanel);
  static void EndGame(bool win, float delay, bool forceEnd, bool openPanel);
  // Fades to black, empties the run events, then loads the scene.
  static void ReloadScene(int sceneIndex);
  // Loads the scene at once: no fade, events kept.
  static void LoadScene(int sceneIndex);
  // Writes the save file. A failure is logged once, and its end once, however
  // many saves fail in between.
  static void Save();
  // Why the last save could not be written; empty when it was (or none was tried).
  static const std::string& SaveFault();
  static void PlayHaptic(HapticTypes haptic);
  // Waits `seconds` of real time, then runs action (if any). The caller starts
  // it on one of its own behaviours.
  static Routine Timer(float seconds, std::function<void()> action);
  static int GetLevel();

  // Boot and loading operations, and the framework's development log.
  class Hide {
   public:
    // The persistent data directory followed by "/save.data", fixed on first use.
    static const std::string& savePath();
    // Where the persistent data directory is; set by the app before boot.
    static void SetDataDirectory(std::string directory);
    static void Initialize();
    static void Load();
    static void LoadSettings();
    static void LoadSettingsData();
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
  };

 protected:
  void Awake() override;

 private:
  Routine EndDelay(float delay, bool win);
  static inline EngineLocal<bool> isGame_;
  static inline EngineLocal<std::string> saveFault_;
};

}  // namespace StandardAssets
