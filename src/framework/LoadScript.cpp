/*
 * Moves the app from the loading scene to scene 1 once nothing holds it back. LoadScript takes a
 * hold in Awake and creates a loader in Start; a release that brings the count to zero raises
 * loadEnd, to which the loader's Load is subscribed. Both loaders leave through a fade to black,
 * but the asynchronous one starts its load earlier and lets the scene activate only when that fade
 * ends.
 */
#include "framework/LoadScript.h"

#include "framework/FadeScript.h"
#include "framework/SA.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace StandardAssets {

void LoadScript::Awake() {
  loadScript.Set(*this);
  // loadScript must be set by now, or AddLoadOperation would log an error and skip the check of
  // the count.
  AddLoadOperation(true, "Init");
}

void LoadScript::Start() {
  bool async = SA::Settings != nullptr &&
               SA::Settings->loadSettings.loadingType == SettingsData::LoadSettings::LoadingType::async;
  Entity& loader = Engine::Get().CreateEntity(async ? "AsyncLoad" : "DirectlyLoad");
  if (async)
    loader.Add<AsyncLoad>();
  else
    loader.Add<DirectlyLoad>();
}

void LoadScript::AddLoadOperation(bool add, std::string_view debug) {
  // With the boot hold and the fill bar the count goes 1, 2, 1, 0, and only the last step raises
  // loadEnd.
  loadOperation_.value() += add ? 1 : -1;
  SA::Hide::Log(std::string(add ? "Load operation added: " : "Load operation released: ") + std::string(debug));
  if (!loadScript.exists()) {
    Log::Error("LoadScript: a load operation was changed before boot attached LoadScript");
    return;
  }
  loadScript->CheckLoadOperations();
}

void LoadScript::CheckLoadOperations() {
  if (loadOperation_ > 0) return;
  loadEnd.Raise();
}

// ---- direct loader ----------------------------------------------------------

void LoadScript::DirectlyLoad::Awake() {
  SA::Hide::Log("Load direct");
  if (LoadScript* script = loadScript.get()) Own(script->loadEnd.Subscribe([this] { Load(); }));
  loadProgress_ = 1.0f;
}

void LoadScript::DirectlyLoad::Start() { FadeScript::StartFade(false, nullptr); }

void LoadScript::DirectlyLoad::Load() {
  FadeScript::StartFade(true, [] { SA::LoadScene(1); });
}

// ---- asynchronous loader ----------------------------------------------------

void LoadScript::AsyncLoad::Awake() {
  Log::Info("SA: Loading async");
  if (LoadScript* script = loadScript.get()) Own(script->loadEnd.Subscribe([this] { Load(); }));
}

void LoadScript::AsyncLoad::Start() {
  FadeScript::StartFade(false, [this] { BeginLoad(); });
}

void LoadScript::AsyncLoad::BeginLoad() {
  if (asyncLoad) return;  // already started because loading could move on early
  asyncLoad = Engine::Get().scenes().LoadSceneAsync(1);
  asyncLoad->allowSceneActivation = false;
}

void LoadScript::AsyncLoad::LateUpdate() {
  // A reported 0.9 counts as complete: 0.45 is mirrored as 0.5 and 0.9 as 1, the value the fill
  // bar waits for.
  if (asyncLoad) loadProgress_ = asyncLoad->progress() / 0.9f;
}

void LoadScript::AsyncLoad::Load() {
  // Everything may be released before the fade-in has ended (then no load was
  // started yet): start it now, so the game scene is still reached.
  BeginLoad();
  // This fade drops a fade-in that is still running together with its callback, so asyncLoad has
  // to be set before the lambda dereferences it.
  FadeScript::StartFade(true, [this] { asyncLoad->allowSceneActivation = true; });
}

}  // namespace StandardAssets
