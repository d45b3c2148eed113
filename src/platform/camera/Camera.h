#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/LayerBits.h"
#include "platform/math/Quat.h"
#include "platform/math/Ray.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

// A camera looking along its node's +z. Screen coordinates are pixels with the
// origin at the bottom-left of the screen; a camera draws the whole screen.
class Camera : public Behaviour {
 public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  // Vertical field of view in degrees (perspective cameras).
  float fieldOfView = 60.0f;
  bool orthographic = false;
  // Half the vertical extent in world units (orthographic cameras).
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Cameras draw in ascending depth; a later one draws over an earlier one.
  float depth = 0.0f;
  LayerBits cullingMask = LayerBits::All();
  ClearFlags clearFlags = ClearFlags::Skybox;
  Rgba backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  // The main camera is the one game code and pointer events use.
  bool isMain = false;

  // Width over height: the screen's unless set explicitly.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0.0f; }

  // Pixels x, y and, in z, the distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The inverse: a pixel position with z the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Ray ScreenPointToRay(Vec2 screen) const;

  // The camera's world-to-screen mapping as it stands now, taken once for many
  // points in a row (an interface's corners): the same answers as
  // WorldToScreenPoint and WorldToViewportPoint without their set-up per point.
  struct Projection {
    Vec3 eye;
    Quat toLocal;  // the inverse of the camera's rotation
    bool orthographic = false;
    float halfHeight = 1.0f;  // orthographic: in world units; perspective: per unit of distance
    float aspect = 1.0f;
    float screenWidth = 0.0f, screenHeight = 0.0f;

    Vec3 ToViewport(Vec3 world) const {
      const Vec3 local = toLocal * (world - eye);
      if (orthographic) {
        const float halfW = halfHeight * aspect;
        return {local.x / halfW * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
      }
      const float halfH = local.z * halfHeight;
      const float halfW = halfH * aspect;
      if (halfH < 1e-12f && halfH > -1e-12f) return {0.5f, 0.5f, local.z};
      return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
    }
    Vec3 ToScreen(Vec3 world) const {
      const Vec3 v = ToViewport(world);
      return {v.x * screenWidth, v.y * screenHeight, v.z};
    }
  };
  Projection projection() const;

  // The current engine's first enabled camera marked main, else its first enabled
  // one; nullptr when none.
  static Camera* main();
  // Every enabled camera of the current engine in drawing order (ascending depth,
  // then enable order).
  static const std::vector<Camera*>& allCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspectOverride_ = 0.0f;
};
