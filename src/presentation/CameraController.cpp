#include "presentation/CameraController.h"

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

Vec3 CameraController::GoalPosition() const {
  Vec3 p = target->position() + currentValue->offset;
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
