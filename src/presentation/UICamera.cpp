/*
 * Ties the interface camera to a reference camera, with Start and ChangeReferanceCamera sharing
 * one step that applies the settings.
 */
#include "presentation/UICamera.h"

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/math/Quat.h"

void UICamera::ChangeReferanceCamera(Camera* refCam) {
  refCamera = refCam;
  if (cam != nullptr && refCam != nullptr) {
    cam->node().SetParent(&refCam->node(), false);
    cam->node().SetLocalPose(Vec3::zero(), Quat::identity());
  }
  ApplyReference();
}

void UICamera::ChangeCulling(LayerBits mask) {
  if (cam != nullptr) cam->cullingMask = mask;
}

void UICamera::ApplyReference() {
  if (cam == nullptr) {
    if (!warned_) {
      warned_ = true;
      Log::Warning("UICamera: no interface camera is set");
    }
    return;
  }
  // The value is copied once, not tracked: a later change to the reference's field of view arrives
  // only with the next ChangeReferanceCamera.
  if (refCamera != nullptr) cam->fieldOfView = refCamera->fieldOfView;
  cam->clearFlags = Camera::ClearFlags::Depth;
  cam->depth = 3.0f;
}
