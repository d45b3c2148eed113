#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

class KeyCurve;
class Node;
class TextLabel;

// One pooled floating number: the root of a text entity that sits at a point
// (or on a followed node), animates the label below it along the pool's two
// curves, drifts a random whole number of units sideways, turns its back to the
// camera when it is drawn in the world, and switches itself off when both curves
// have run out. Between shows it is idle: its entity is inactive.
class DamageTextScript : public Behaviour {
 public:
  // Called once by the pool right after the text is parented: takes its nodes,
  // its label and the scene's main camera, and whether the nearest interface
  // root above it draws in the world.
  void Init();

  // A show at a fixed point (world or screen, as the interface above draws),
  // or on a node that it follows. The curves are the pool's, shared, and must
  // outlive the show. A show started while one runs restarts it.
  void StartShow(Vec3 position, std::string_view txt, Rgba color, const KeyCurve& moveCurve, const KeyCurve& scaleCurve,
                 float speed);
  void StartShow(Node& followNode, std::string_view txt, Rgba color, const KeyCurve& moveCurve,
                 const KeyCurve& scaleCurve, float speed);

  // A merged hit: the text becomes txt, the curves go back to restartAt when
  // they are past it, and the size is grow times the curve's from now on; a
  // show at a point moves to *moveTo when given.
  void AddUp(std::string_view txt, float restartAt, float grow, const Vec3* moveTo);

  bool showing() const { return active; }
  // The node the show follows; none for a show at a point or once it has gone.
  const Node* following() const { return trFollow; }
  float size() const { return grow_; }
  bool drawnInWorld() const { return isWorld; }
  // The sideways drift of the current show, in the root's local units.
  Vec3 drift() const { return randomVector; }

 protected:
  // Late in the frame, after everything it may follow has moved: faces the
  // camera, follows, advances the curves and ends the show when both are done.
  void LateUpdate() override;

 private:
  void Begin(Vec3 position, std::string_view txt, Rgba color, const KeyCurve& moveCurve, const KeyCurve& scaleCurve,
             float speed);
  void LookToCamera();
  void MoveAndScale();

  Node* tr = nullptr;
  Node* trMove = nullptr;
  Node* trFollow = nullptr;
  Weak<Entity> followed_;  // trFollow's entity: a destroyed one is not followed
  TextLabel* txt = nullptr;
  Vec3 randomVector;
  bool active = false;
  float t = 0.0f;
  const KeyCurve* moveCurve = nullptr;
  const KeyCurve* scaleCurve = nullptr;
  float moveCurveLength = 0.0f;
  float scaleCurveLength = 0.0f;
  float speed = 0.0f;
  float grow_ = 1.0f;  // size factor of merged hits
  bool isWorld = false;
  Node* trCamera = nullptr;
  Weak<Entity> camera_;  // trCamera's entity
};
