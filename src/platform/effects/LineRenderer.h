#pragma once

#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

// A polyline in world space (a beam, a trail), drawn through its points in
// order with one width and one colour. It is state only: the renderer draws
// it when isShown(), after every LateUpdate of the frame.
//
// Storage: room for kReservedPoints points is made with the line; setting that
// many or fewer never allocates, more grows the buffer once.
class LineRenderer : public Behaviour {
 public:
  static constexpr int kReservedPoints = 8;

  LineRenderer() { points_.reserve(kReservedPoints); }

  float width = 0.1f;  // world units
  Rgba colour = Rgba::white();

  void SetPoints(std::span<const Vec3> points) { points_.assign(points.begin(), points.end()); }
  // Resizes to count points; new ones are at the origin.
  void SetPointCount(int count) { points_.resize(count > 0 ? static_cast<size_t>(count) : 0); }
  // Index outside 0..pointCount()-1 is a programming error.
  void SetPoint(int index, Vec3 point);
  std::span<const Vec3> points() const { return points_; }
  int pointCount() const { return static_cast<int>(points_.size()); }

  // Shown is this line's own switch; what is drawn also needs the behaviour
  // enabled, its entity active and at least two points.
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  void SetShown(bool shown) { shown_ = shown; }
  bool shown() const { return shown_; }
  bool isShown() const { return shown_ && isActiveAndEnabled() && points_.size() >= 2; }

  // Every enabled line on an active entity of the current engine, in enable order
  // (what the renderer walks).
  static const std::vector<LineRenderer*>& all();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vec3> points_;
  bool shown_ = true;
};
