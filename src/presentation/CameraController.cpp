#include "presentation/CameraController.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"

namespace {

// Raised to the lower bound first, then lowered to the upper one: a lower bound
// above the upper one gives the upper one.
float Bound(float v, Vec2 limit) {
  if (v < limit.x) v = limit.x;
  if (v > limit.y) v = limit.y;
  return v;
}

Quat GoalRotation(Vec3 eulerDegrees) { return Quat::Euler(eulerDegrees); }

}  // namespace

void CameraController::Awake() {
  scr.Set(*this);
  tr = &node();
  ownCamera_ = Get<Camera>();
}

void CameraController::Start() { ChangeCamera(startView); }

CameraController::CameraValues* CameraController::GetCameraValue(CameraViewTypes view) {
  for (CameraValues& v : cameraValues)
    if (v.cameraViewType == view) return &v;
  return cameraValues.empty() ? nullptr : &cameraValues.front();
}

void CameraController::ChangeCamera(CameraViewTypes view) {
  currentView = view;
  currentValue = GetCameraValue(view);
  if (currentValue != nullptr && currentValue->changeCulling && ownCamera_ != nullptr)
    ownCamera_->cullingMask = currentValue->cullingMask;
}

void CameraController::ChangeCamera(Node* newTarget, CameraViewTypes view) {
  currentView = view;
  target = newTarget;
  ChangeCamera(view);
}

void CameraController::PlaceAtStartView() {
  if (target == nullptr) Log::Info("Target is null");
  if (cam == nullptr) Log::Info("Camera in null");
  if (target == nullptr || cam == nullptr) return;
  if (tr == nullptr) tr = &node();
  ChangeCamera(startView);
  if (currentValue == nullptr) return;
  tr->SetPositionAndRotation(target->position() + currentValue->offset, GoalRotation(currentValue->rotation));
}

void CameraController::Update() {
  if (updateMethod == UpdateMethod::EveryFrame) Set(true, Time::deltaTime());
}

void CameraController::FixedUpdate() {
  // Inside a fixed step the game's time step is the fixed step.
  if (updateMethod == UpdateMethod::EveryPhysicsStep) Set(true, Time::deltaTime());
}

void CameraController::LateUpdate() {
  if (updateMethod == UpdateMethod::LateInFrame) Set(true, Time::deltaTime());
}

bool CameraController::FramedOffset(const CameraValues& view, Vec3& offset) const {
  if (ownCamera_ == nullptr) return false;
  // In the vertical plane of the view's heading: the ray through a screen
  // height v leaves the camera at angle a(v) below the horizon, and the camera
  // sits where the rays to both points meet.
  const float pitch = view.rotation.x * Mathf::Deg2Rad;
  const float halfHeight = std::tan(ownCamera_->fieldOfView * Mathf::Deg2Rad * 0.5f);
  auto below = [&](float v) { return pitch - std::atan((2.0f * v - 1.0f) * halfHeight); };
  const float nearAngle = below(view.frameScreen.x), farAngle = below(view.frameScreen.y);
  // Both rays must go down to the road, the far one less steeply.
  if (!(nearAngle > farAngle && farAngle > 0.0f && nearAngle < Mathf::PI * 0.5f)) return false;
  const float tNear = std::tan(nearAngle), tFar = std::tan(farAngle);
  Vec2 n = view.frameNear;  // (y, z)
  const Vec2 f = view.frameFar;
  if (reachBehind) n.y += std::min(0.0f, reachBehind());
  const float z = (f.x - n.x + f.y * tFar - n.y * tNear) / (tFar - tNear);
  const float y = n.x + (n.y - z) * tNear;
  if (!(z < n.y && z < f.y)) return false;  // both points in front of the camera
  const Vec3 along = Quat::Euler({0.0f, view.rotation.y, 0.0f}) * Vec3{0.0f, y, z};
  offset = Vec3{view.offset.x, 0.0f, 0.0f} + along;
  return true;
}

Vec3 CameraController::GoalPosition() {
  Vec3 offset = currentValue->offset;
  if (currentValue->frame && !FramedOffset(*currentValue, offset) && !warnedFrame_) {
    warnedFrame_ = true;
    Log::Warning("CameraController: the view's framing points cannot be framed from its pitch; its offset is used");
  }
  Vec3 p = target->position() + offset;
  if (currentValue->limitX) p.x = Bound(p.x, currentValue->xLimit);
  if (currentValue->limitY) p.y = Bound(p.y, currentValue->yLimit);
  if (currentValue->limitZ) p.z = Bound(p.z, currentValue->zLimit);
  return p;
}

void CameraController::Set(bool lerp, float deltaTime) {
  // Without a target or a view the camera stays where it is.
  if (target == nullptr || currentValue == nullptr) {
    if (!warned_) {
      warned_ = true;
      Log::Warning(target == nullptr ? "CameraController: no target to follow; the camera stays put"
                                     : "CameraController: no camera views; the camera stays put");
    }
    return;
  }
  targetPos = GoalPosition();
  const Quat goal = GoalRotation(currentValue->rotation);
  if (!lerp) {
    tr->SetPositionAndRotation(targetPos, goal);
    return;
  }
  const float t = Mathf::Clamp01(currentValue->speed * deltaTime);
  const Vec3 p = tr->position();
  tr->SetPositionAndRotation(p + (targetPos - p) * t, Quat::Lerp(tr->rotation(), goal, t));
}
