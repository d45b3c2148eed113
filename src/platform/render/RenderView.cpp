/*
 * Turns a camera's node transform and lens settings into the matrices, axes and half extents that
 * the drawing passes read, choosing between orthographic and perspective formulas.
 */
#include "platform/render/RenderView.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Node.h"
#include "platform/math/Mathf.h"

RenderView RenderView::Of(const Camera& camera, int pixelWidth, int pixelHeight) {
  RenderView v;
  const Node& n = camera.node();
  v.position = n.position();
  const Quat rotation = n.rotation();
  v.forward = rotation * Vec3::forward();
  v.right = rotation * Vec3::right();
  v.up = rotation * Vec3::up();
  v.orthographic = camera.orthographic;
  v.cullingMask = camera.cullingMask;
  v.pixelWidth = pixelWidth;
  v.pixelHeight = pixelHeight;
  const float aspect = camera.aspect();
  v.view = Mat4::View(v.position, rotation);
  if (camera.orthographic) {
    v.halfHeight = camera.orthographicSize;
    v.projection = Mat4::Orthographic(camera.orthographicSize, aspect, camera.nearClipPlane, camera.farClipPlane);
  } else {
    // Half the height seen at distance 1: a 90 degree field of view gives tan(45°) = 1, and an
    // aspect of 2 then makes halfWidth 2.
    v.halfHeight = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    v.projection = Mat4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
  }
  v.halfWidth = v.halfHeight * aspect;
  // The view matrix stands on the right so that it applies first, taking world points to camera
  // space before projection.
  v.viewProjection = v.projection * v.view;
  return v;
}
