#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Node.h"
#include "platform/math/Mathf.h"

namespace {

// The enabled cameras of each engine.
EngineLocal<std::vector<Camera*>> enabledCameras;

std::vector<Camera*>& Enabled() { return enabledCameras.value(); }
// Made with room to spare (a few cameras), so that showing a pooled
// entity in the middle of a run never grows it.
std::vector<Camera*>& EnabledIn(const Behaviour& b) {
  std::vector<Camera*>& list = enabledCameras.in(b.entity().engine());
  if (list.capacity() == 0) list.reserve(8);
  return list;
}

// Ascending depth, enable order among equals. An insertion sort: a handful of
// cameras, and unlike a library stable sort it never allocates.
void SortByDepth(std::vector<Camera*>& list) {
  for (size_t i = 1; i < list.size(); ++i)
    for (size_t j = i; j > 0 && list[j]->depth < list[j - 1]->depth; --j) std::swap(list[j], list[j - 1]);
}

}  // namespace

void Camera::OnEnable() {
  auto& list = EnabledIn(*this);
  list.push_back(this);
  SortByDepth(list);
}

void Camera::OnDisable() { std::erase(EnabledIn(*this), this); }

const std::vector<Camera*>& Camera::allCameras() {
  auto& list = Enabled();
  SortByDepth(list);  // depth may have changed since the cameras were enabled
  return list;
}

Camera* Camera::main() {
  const auto& list = Enabled();
  for (Camera* c : list)
    if (c->isMain) return c;
  return list.empty() ? nullptr : list.front();
}

float Camera::aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Camera::Projection Camera::projection() const {
  Projection p;
  p.eye = node().position();
  p.toLocal = node().rotation().inverse();
  p.orthographic = orthographic;
  p.halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  p.aspect = aspect();
  p.screenWidth = static_cast<float>(Screen::width());
  p.screenHeight = static_cast<float>(Screen::height());
  return p;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const { return projection().ToViewport(world); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return projection().ToScreen(world); }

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
