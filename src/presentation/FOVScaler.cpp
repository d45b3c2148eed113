/*
 * Converts a wanted horizontal field of view into the vertical one given to the camera, once at
 * start and again on each Update while updateInEditor is set.
 */
#include "presentation/FOVScaler.h"

#include <algorithm>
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
  // With the default 35.98 degrees the tangent is about 0.325: an aspect of 0.5625 gives 0.577 and
  // so 60 degrees, an aspect of 0.45 gives 0.722 and so about 71.6.
  float tanHalf = std::tan(defaultFOV * Mathf::Deg2Rad / 2.0f) / a;
  // tan(horizontal / 2) = aspect x tan(vertical / 2).
  if (maxHorizontalFOV > 0.0f && maxHorizontalFOV < 180.0f)
    tanHalf = std::min(tanHalf, std::tan(maxHorizontalFOV * Mathf::Deg2Rad / 2.0f) / aspect);
  cam->fieldOfView = 2.0f * std::atan(tanHalf) * Mathf::Rad2Deg;
}
