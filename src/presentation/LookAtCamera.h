#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"
#include "presentation/CameraController.h"

class Camera;
class Node;

// Keeps an object (a health bar or another interface drawn in the world) turned
// towards the main camera: its forward axis points from the camera to the
// object. Each component of the look direction can be switched off, the angles
// clamped per axis and the turn eased; all of it is set in the template data.
class LookAtCamera : public Behaviour {
 public:
  // The same phases as the camera rig's, so that a billboard can turn after the
  // camera has moved in the same tick (both LateInFrame).
  using UpdateTypes = CameraController::UpdateMethod;

  UpdateTypes updateType = UpdateTypes::EveryFrame;
  // Which components of the look direction are used.
  bool x = true;
  bool y = true;
  bool z = true;
  // Clamps each angle into limitMin..limitMax (degrees, in the 0..360 form the
  // angles are read in; the lower bound is tested first).
  bool limit = false;
  // Angles in degrees of the last turn, after clamping.
  Vec3 currentAngle;
  Vec3 limitMin;
  Vec3 limitMax;
  // Eases towards the goal by speed × the phase's time step instead of jumping.
  bool smooth = false;
  float speed = 0.0f;

  // The look direction of the last turn: not normalised again after the
  // switched-off components were zeroed; zero for an object at the camera.
  Vec3 direction() const { return dir; }

  // One turn with the phase's time step. Without a main camera nothing happens;
  // a zero look direction keeps the object's rotation.
  void Look(float deltaTime);

 protected:
  // Caches the node, points an interface root on the same entity at the main
  // camera, then turns once.
  void Start() override;
  // Each phase hook turns the object only when it is the chosen updateType.
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  Node* tr = nullptr;
  // Looked up on every turn.
  Node* cam = nullptr;
  Camera* c = nullptr;
  Vec3 dir;
};
