#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

class Engine;
class Scene;

// An asynchronous scene load. The scene is ready at once, but while
// allowSceneActivation is false the switch is held back: progress stays at 0.9
// and isDone false. Once released, the switch happens at the start of the next frame.
class AsyncLoad {
 public:
  explicit AsyncLoad(int buildIndex) : buildIndex_(buildIndex) {}
  int buildIndex() const { return buildIndex_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  // Runs once the new scene is active.
  std::function<void()> completed;

 private:
  friend class SceneManager;
  int buildIndex_;
  float progress_ = 0.0f;
  bool done_ = false;
};

// Scenes by build index (0 boot, 1 game), each built by a registered builder.
// Loads are queued and take effect at the start of a frame, in request order;
// a held asynchronous load holds the loads behind it too.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(int buildIndex, std::string name, Builder builder);
  bool HasScene(int buildIndex) const;
  int sceneCount() const { return static_cast<int>(builders_.size()); }

  // Replaces the active scene at the start of the next frame.
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);

  Scene& activeScene() const;
  // The scene whose entities survive scene changes.
  Scene& persistentScene() const;
  bool loadPending() const { return !queue_.empty(); }

  // Raised after a scene has been built and woken.
  Event<Scene&> sceneLoaded;

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    Builder build;
  };
  struct Request {
    int buildIndex;
    std::shared_ptr<AsyncLoad> async;
  };
  void ProcessRequests();
  void Switch(int buildIndex);

  Engine& engine_;
  std::vector<Entry> builders_;  // indexed by build index; empty builder = unregistered
  std::deque<Request> queue_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> retired_;  // the scene unloaded last; its dead entities still point at it
};
