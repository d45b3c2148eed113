#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/EventHook.h"

class NetworkReachability;

namespace StandardAssets {

// Watches network reachability every frame: onConnection fires on every frame
// with a network; onNoConnection after showInSeconds of game time without one,
// then again every showInSeconds.
class ConnectionChecker : public Behaviour {
 public:
  // The most recently created one, set at creation (a newer one takes over).
  static inline SceneSingleton<ConnectionChecker> instance;
  int showInSeconds = 30;
  EventHook onConnection;
  EventHook onNoConnection;

  void Connection();
  void NoConnection();
  bool connection() const { return connection_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  NetworkReachability* reachability_ = nullptr;
  bool connection_ = false;
  float t_ = 0.0f;
};

}  // namespace StandardAssets
