#include "presentation/CameraShake.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
// The vertical swing is smaller, a little faster and out of step with the
// sideways one, so the camera wanders instead of tracing a line.
constexpr float kUpShare = 0.7f;
constexpr float kUpPace = 1.37f;
constexpr float kUpPhase = 1.1f;

// Exactly the same place (Vec3's == allows a hair of difference).
bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void CameraShake::Shake() {
  if (!shaking_) shaken_.reset();  // taken at the first push, in this behaviour's own frame
  shaking_ = true;
  elapsed_ = 0.0f;
}

void CameraShake::FixedUpdate() { TakeOff(); }

void CameraShake::Update() { TakeOff(); }

void CameraShake::LateUpdate() {
  if (!shaking_) return;
  elapsed_ += Time::unscaledDeltaTime();
  if (elapsed_ >= durationSeconds) {
    shaking_ = false;
    return;
  }
  if (!shaken_ && !Aim()) {
    shaking_ = false;
    return;
  }
  Node& node = shaken_->node();
  ownLocalPosition_ = node.localPosition();
  node.SetPosition(node.position() + Push(elapsed_));
  pushedLocalPosition_ = node.localPosition();
  pushed_ = true;
}

void CameraShake::OnDisable() {
  TakeOff();
  shaking_ = false;
}

bool CameraShake::Aim() {
  Node* node = target;
  if (node == nullptr)
    if (Camera* camera = Camera::main()) node = &camera->node();
  if (node == nullptr) {
    Log::Warning("CameraShake: " + entity().name() + " has no camera to shake");
    return false;
  }
  shaken_ = &node->entity();
  return true;
}

void CameraShake::TakeOff() {
  if (!pushed_) return;
  pushed_ = false;
  if (!shaken_) return;
  Node& node = shaken_->node();
  if (Same(node.localPosition(), pushedLocalPosition_)) node.SetLocalPosition(ownLocalPosition_);
}

Vec3 CameraShake::Push(float elapsedSeconds) const {
  const float left = 1.0f - Mathf::Clamp01(elapsedSeconds / durationSeconds);
  const float strength = amplitude * left * left;
  const float phase = kTwoPi * frequency * elapsedSeconds;
  const Node& node = shaken_->node();
  return node.right() * (strength * std::sin(phase)) + node.up() * (strength * kUpShare * std::sin(phase * kUpPace + kUpPhase));
}
