#include "ui/CanvasModifier.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"

namespace {

// The portrait layout every scaled root is made for.
constexpr float kReferenceWidth = 720.0f;
constexpr float kReferenceHeight = 1280.0f;

}  // namespace

void CanvasModifier::Init() {
  InterfaceRoot* root = Get<InterfaceRoot>();
  if (root == nullptr) {
    if (!warned_) Log::Warning("CanvasModifier: " + entity().name() + " has no interface root to set up");
    warned_ = true;
    return;
  }
  root->worldCamera = Camera::main();
  SetCanvasScaling();
}

void CanvasModifier::SetCanvasScaling() {
  InterfaceScaler* scaler = Get<InterfaceScaler>();
  if (scaler == nullptr) return;
  scaler->scaleMode = InterfaceScaler::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = InterfaceScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
  if (const Camera* camera = Camera::main()) scaler->matchWidthOrHeight = MatchFor(camera->aspect());
}

float CanvasModifier::MatchFor(float aspect) {
  // A value that is not a number fails the comparison and follows the width.
  const float rounded = std::floor(aspect * 10.0f) / 10.0f;
  return rounded > 0.5f ? 1.0f : 0.0f;
}
