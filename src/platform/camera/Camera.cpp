#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/core/Node.h"
#include "platform/math/Mathf.h"

namespace {

std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

void Camera::OnEnable() {
  auto& list = Enabled();
  list.push_back(this);
  std::stable_sort(list.begin(), list.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

const std::vector<Camera*>& Camera::allCameras() {
  auto& list = Enabled();
  // Depth may have changed since the cameras were enabled.
  std::stable_sort(list.begin(), list.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return list;
}

Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->isMain) return c;
  return Enabled().empty() ? nullptr : Enabled().front();
}

float Camera::aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 local = node().rotation().inverse() * (world - node().position());
  float halfH, halfW;
  if (orthographic) {
    halfH = orthographicSize;
    halfW = halfH * aspect();
    return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
  }
  float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  halfH = local.z * t;
  halfW = halfH * aspect();
  if (std::fabs(halfH) < 1e-12f) return {0.5f, 0.5f, local.z};
  return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float vx = screen.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
  float vy = screen.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
  float halfH = orthographic ? orthographicSize : screen.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  float halfW = halfH * aspect();
  Vec3 local{vx * halfW, vy * halfH, screen.z};
  return node().position() + node().rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  if (orthographic) {
    Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return {origin, node().forward()};
  }
  Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  Vec3 origin = node().position();
  return {origin, (nearPoint - origin).normalized()};
}
