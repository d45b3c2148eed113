/*
 * Queues scene loads and carries out at most one switch per ProcessRequests call. Both load
 * functions only append a Request; ProcessRequests drops unregistered indices, stops at a held
 * load and otherwise hands the index to Switch, which unloads the active scene, builds the new one
 * and raises sceneLoaded. An async load's completed callback runs after that.
 */
#include "platform/core/SceneManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>(engine, -1, "Untitled")),
      persistent_(std::make_unique<Scene>(engine, -1, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  if (buildIndex < 0) return;
  // Grows to the highest index registered, leaving gaps with an empty builder: registering only
  // index 3 gives a sceneCount of 4, yet HasScene(1) is false.
  if (static_cast<size_t>(buildIndex) >= builders_.size()) builders_.resize(static_cast<size_t>(buildIndex) + 1);
  builders_[static_cast<size_t>(buildIndex)] = {std::move(name), std::move(builder)};
}

bool SceneManager::HasScene(int buildIndex) const {
  return buildIndex >= 0 && static_cast<size_t>(buildIndex) < builders_.size() &&
         static_cast<bool>(builders_[static_cast<size_t>(buildIndex)].build);
}

void SceneManager::LoadScene(int buildIndex) { queue_.push_back({buildIndex, nullptr}); }

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncLoad>(buildIndex);
  queue_.push_back({buildIndex, op});
  return op;
}

Scene& SceneManager::activeScene() const { return *active_; }
Scene& SceneManager::persistentScene() const { return *persistent_; }

void SceneManager::ProcessRequests() {
  // One switch per frame, in request order.
  while (!queue_.empty()) {
    Request& r = queue_.front();
    if (!HasScene(r.buildIndex)) {
      Log::Error("Scene with build index " + std::to_string(r.buildIndex) + " is not registered");
      // Ends the wait of code polling isDone; no scene changes and completed is not called.
      if (r.async) r.async->done_ = true;
      queue_.pop_front();
      continue;
    }
    // r refers into queue_, so the handle and the index are copied out before pop_front destroys
    // the request.
    std::shared_ptr<AsyncLoad> op = r.async;
    if (op) {
      op->progress_ = 0.9f;
      if (!op->allowSceneActivation) return;  // held: it and everything behind it wait
    }
    int index = r.buildIndex;
    queue_.pop_front();
    Switch(index);
    if (op) {
      op->progress_ = 1.0f;
      op->done_ = true;
      if (op->completed) op->completed();
    }
    return;
  }
}

void SceneManager::Switch(int buildIndex) {
  if (active_) engine_.UnloadScene(*active_);
  // Assigning here destroys the scene retired by the previous switch; this one lives on until the
  // next.
  retired_ = std::move(active_);
  const Entry& entry = builders_[static_cast<size_t>(buildIndex)];
  active_ = std::make_unique<Scene>(engine_, buildIndex, entry.name);
  Scene& scene = *active_;
  engine_.BeginBuild();
  entry.build(scene);
  engine_.EndBuild();
  sceneLoaded.Raise(scene);
}
