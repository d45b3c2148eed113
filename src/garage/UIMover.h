#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Vec3.h"

class EventHook;
class Node;

// One pooled coin icon: flies on a bent path from where coins were earned to
// the coin counter, shrinking from full to half size, in unscaled time (coins
// fly on while the game is paused). The pool calls Move every frame.
class UIMover : public Behaviour {
 public:
  // Maps the elapsed fraction of the flight to the progress along the path.
  KeyCurve speedCurve = KeyCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  Node* tr = nullptr;
  bool active = false;
  // The path's control points, in the interface's units (pixels for an
  // interface drawn over the screen).
  Vec3 start;
  Vec3 mid;
  Vec3 end;
  float duration = 0.0f;
  // Raised when the icon lands; not owned (the payer keeps it for the scene's
  // life). A flight dropped by a restart never raises it.
  EventHook* onReached = nullptr;
  // The largest sideways bend of the path.
  float r = 400.0f;
  // Elapsed fraction of the flight.
  float t = 0.0f;

  void Init();
  // Shows the icon at start and begins a flight, dropping any earlier one.
  void StartMove(Vec3 from, Vec3 to, float seconds, EventHook* reached);
  void Move();

 private:
  // A random point a little along the way and off to one side of it, within
  // the plane of the screen.
  Vec3 BendPoint() const;
};
