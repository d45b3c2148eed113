#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Event.h"
#include "platform/core/SceneSingleton.h"

class AsyncLoad;

namespace StandardAssets {

// Counts the load operations that hold the loading scene (the boot hold, the
// loading bar) and, when the count falls to zero, runs the loader the settings
// chose: fade to black, then the game scene. Lives on the persistent boot entity;
// the count and the progress belong to the engine, like the rest of the app state.
class LoadScript : public Behaviour {
 public:
  static inline SceneSingleton<LoadScript> loadScript;

  // Count + 1 (add) or − 1, then CheckLoadOperations. debug names the operation.
  static void AddLoadOperation(bool add, std::string_view debug);
  static float GetLoadProgress() { return loadProgress_; }
  static int loadOperations() { return loadOperation_; }
  // Runs loadEnd when the count is at or below 0.
  void CheckLoadOperations();
  // What to run whenever a change leaves the count at or below 0. A loader's
  // subscription ends with the loader.
  Event<> loadEnd;

  // Loads the game scene directly once loading may move on.
  class DirectlyLoad : public Behaviour {
   protected:
    void Awake() override;
    // Fades in from black.
    void Start() override;

   private:
    void Load();
  };

  // Loads the game scene in the background after the fade-in, holding its
  // activation back until loading may move on and the screen is black.
  class AsyncLoad : public Behaviour {
   public:
    std::shared_ptr<::AsyncLoad> asyncLoad;

   protected:
    void Awake() override;
    void Start() override;
    // Mirrors the load's progress, after every Update.
    void LateUpdate() override;

   private:
    void BeginLoad();
    void Load();
  };

 protected:
  void Awake() override;
  // Creates the loader the settings ask for, on a new entity of the boot scene.
  void Start() override;

 private:
  static inline EngineLocal<int> loadOperation_;
  static inline EngineLocal<float> loadProgress_;
};

}  // namespace StandardAssets
