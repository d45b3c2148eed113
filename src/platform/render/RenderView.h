#pragma once

#include "platform/core/LayerBits.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"

class Camera;

// One camera's view of the frame, worked out once per camera and shared by the
// passes that draw it.
struct RenderView {
  Mat4 view;
  Mat4 projection;
  Mat4 viewProjection;
  Vec3 position;
  Vec3 forward;
  Vec3 right;
  Vec3 up;
  bool orthographic = false;
  // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
  float halfWidth = 1.0f;
  float halfHeight = 1.0f;
  LayerBits cullingMask = LayerBits::All();
  int pixelWidth = 1;
  int pixelHeight = 1;

  static RenderView Of(const Camera& camera, int pixelWidth, int pixelHeight);
};
