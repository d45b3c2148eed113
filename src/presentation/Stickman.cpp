/*
 * Awake finds the controller that Start then poses, so the lookup has to come first; without a
 * controller Awake warns once and later pose calls return quietly.
 */
#include "presentation/Stickman.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/effects/AnimationController.h"

namespace {

constexpr int kPoseLayer = 1;
constexpr const char* kDrivingBlend = "drivingBlend";

}  // namespace

void Stickman::Awake() {
  animator_ = Get<AnimationController>();
  if (animator_ == nullptr) Log::Warning("Stickman on '" + entity().name() + "': no AnimationController; the pose stays as it is");
}

void Stickman::Start() { SetAnimationLayerWeight(type); }

void Stickman::SetAnimationLayerWeight(Type pose) {
  if (animator_ == nullptr) return;
  switch (pose) {
    case Type::driver:
      // Both driver poses clear the layer as well as setting the blend; otherwise a character
      // changed from gangster would keep that layer at full weight.
      animator_->SetLayerWeight(kPoseLayer, 0.0f);
      animator_->SetFloat(kDrivingBlend, 0.0f);
      break;
    case Type::driverAtv:
      animator_->SetLayerWeight(kPoseLayer, 0.0f);
      animator_->SetFloat(kDrivingBlend, 1.0f);
      break;
    case Type::gangster:
      animator_->SetLayerWeight(kPoseLayer, 1.0f);
      break;
  }
}
