#include "presentation/LookAtCamera.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/ui/InterfaceRoot.h"

namespace {

// The ends of the range angles are read back in.
constexpr float kLowestAngle = -0.005729578f;
constexpr float kHighestAngle = 359.99426f;
// Squared length under which two vectors count as equal.
constexpr float kSameSquared = 9.9999994e-11f;

float IntoReadRange(float degrees) {
  if (degrees < kLowestAngle) return degrees + 360.0f;
  if (degrees > kHighestAngle) return degrees - 360.0f;
  return degrees;
}

// Pitch, yaw and roll of the rotation whose forward axis is d and whose up axis
// is as close to world up as it can be. Straight up or down has no heading: it
// gets yaw 0.
Vec3 LookAngles(Vec3 d) {
  const float length = d.magnitude();
  const float pitch = -std::asin(Mathf::Clamp(d.y / length, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
  return {IntoReadRange(pitch), IntoReadRange(yaw), 0.0f};
}

}  // namespace

void LookAtCamera::Start() {
  tr = &node();
  if (InterfaceRoot* root = Get<InterfaceRoot>()) root->worldCamera = Camera::main();
  Look(Time::deltaTime());
}

void LookAtCamera::Update() {
  if (updateType == UpdateTypes::EveryFrame) Look(Time::deltaTime());
}

void LookAtCamera::FixedUpdate() {
  // Inside a fixed step the game's time step is the fixed step.
  if (updateType == UpdateTypes::EveryPhysicsStep) Look(Time::deltaTime());
}

void LookAtCamera::LateUpdate() {
  if (updateType == UpdateTypes::LateInFrame) Look(Time::deltaTime());
}

void LookAtCamera::Look(float deltaTime) {
  c = Camera::main();
  if (c == nullptr) return;
  cam = &c->node();
  if (tr == nullptr) tr = &node();

  Vec3 d = (tr->position() - cam->position()).normalized();
  if (!x) d.x = 0.0f;
  if (!y) d.y = 0.0f;
  if (!z) d.z = 0.0f;
  dir = d;
  if (d.sqrMagnitude() < kSameSquared) return;

  currentAngle = LookAngles(d);
  if (limit) {
    currentAngle = {Mathf::Clamp(currentAngle.x, limitMin.x, limitMax.x),
                    Mathf::Clamp(currentAngle.y, limitMin.y, limitMax.y),
                    Mathf::Clamp(currentAngle.z, limitMin.z, limitMax.z)};
  }
  const Quat goal = Quat::Euler(currentAngle);
  if (!smooth) {
    tr->SetRotation(goal);
    return;
  }
  tr->SetRotation(Quat::Lerp(tr->rotation(), goal, Mathf::Clamp01(speed * deltaTime)));
}
