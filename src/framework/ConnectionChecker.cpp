/*
 * Polls reachability every frame and turns it into two events, using a timer that any connected
 * frame sets back to zero.
 */
#include "framework/ConnectionChecker.h"

#include "platform/core/Time.h"
#include "platform/core/Engine.h"
#include "platform/services/NetworkReachability.h"

namespace StandardAssets {

void ConnectionChecker::Awake() {
  instance.SetNewest(*this);
  reachability_ = Engine::Get().FindSubsystem<NetworkReachability>();
}

void ConnectionChecker::Update() {
  // Without a reachability service the state counts as disconnected, so onNoConnection still fires
  // on its interval.
  connection_ = reachability_ != nullptr && reachability_->reachable();
  if (connection_) {
    t_ = 0.0f;
    Connection();
    return;
  }
  t_ += Time::deltaTime();
  if (t_ >= static_cast<float>(showInSeconds)) {
    t_ = 0.0f;
    NoConnection();
  }
}

void ConnectionChecker::Connection() {
  // This can be called from outside too, so it fires only if the last poll agrees.
  if (connection_) onConnection.Invoke();
}

void ConnectionChecker::NoConnection() {
  if (!connection_) onNoConnection.Invoke();
}

}  // namespace StandardAssets
