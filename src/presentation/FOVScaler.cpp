#include "presentation/FOVScaler.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

void FOVScaler::Start() {
  cam = Camera::main();
  if (cam == nullptr) Log::Warning("FOVScaler: no main camera to fit");
  if (!isVirtualCamera) FixFOVNormalCam();
}

void FOVScaler::Update() {
  if (updateInEditor && !isVirtualCamera) FixFOVNormalCam();
}

void FOVScaler::FixFOVNormalCam() {
  if (cam == nullptr) return;
  const float aspect = cam->aspect();
  const float a = aspect <= defaultAspect ? aspect : defaultAspect;
  if (!(a > 0.0f)) return;  // a screen of no width: nothing sensible to fit
  cam->fieldOfView = 2.0f * std::atan(std::tan(defaultFOV * Mathf::Deg2Rad / 2.0f) / a) * Mathf::Rad2Deg;
}
