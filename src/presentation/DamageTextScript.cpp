/*
 * Plays one show at a time on a reusable text. A start places the root, keeps the curves and poses
 * the label at once; each late tick then follows, turns, advances curve time and poses again until
 * both curves are over. Init has to run first, since the root node it stores is used without a
 * check.
 */
#include "presentation/DamageTextScript.h"

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Quat.h"
#include "platform/math/Random.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"

void DamageTextScript::Init() {
  tr = &node();
  txt = entity().GetInChildren<TextLabel>(true);
  if (txt == nullptr) Log::Error("DamageTextScript " + entity().name() + ": no TextLabel on the text or below it");
  trMove = txt != nullptr ? &txt->node() : nullptr;
  // The camera is looked up only here; the weak reference beside the raw pointer lets LookToCamera
  // notice that it is gone before using it.
  if (Camera* cam = Camera::main()) {
    trCamera = &cam->node();
    camera_ = &cam->entity();
  }
  const InterfaceRoot* root = InterfaceRoot::Of(node());
  isWorld = root != nullptr && root->renderMode == InterfaceRoot::RenderMode::World;
}

void DamageTextScript::StartShow(Vec3 position, std::string_view text, Rgba color, const KeyCurve& move,
                                 const KeyCurve& scale, float curveSpeed) {
  trFollow = nullptr;
  followed_.reset();
  Begin(position, text, color, move, scale, curveSpeed);
}

void DamageTextScript::StartShow(Node& followNode, std::string_view text, Rgba color, const KeyCurve& move,
                                 const KeyCurve& scale, float curveSpeed) {
  trFollow = &followNode;
  followed_ = &followNode.entity();
  Begin(followNode.position(), text, color, move, scale, curveSpeed);
}

void DamageTextScript::Begin(Vec3 position, std::string_view text, Rgba color, const KeyCurve& move,
                             const KeyCurve& scale, float curveSpeed) {
  entity().SetActive(true);
  tr->SetPosition(position);
  if (txt != nullptr) {
    txt->SetText(text);
    txt->color = color;
  }
  moveCurve = &move;
  scaleCurve = &scale;
  moveCurveLength = move.length();
  scaleCurveLength = scale.length();
  speed = curveSpeed;
  // Picked once per show and added whole to every pose, so the text stands aside from its first
  // frame.
  randomVector = {static_cast<float>(Random::Range(-30, 30)), 0.0f, 0.0f};
  t = 0.0f;
  grow_ = 1.0f;
  // Posed now, so the reused label does not keep the last show's place and size until the next
  // tick.
  LookToCamera();
  MoveAndScale();
  active = true;
}

void DamageTextScript::AddUp(std::string_view text, float restartAt, float grow, const Vec3* moveTo) {
  if (!active) return;
  if (txt != nullptr) txt->SetText(text);
  // Only ever rewinds: with restartAt 0.2, a time of 0.6 goes back to 0.2 while 0.1 stays.
  if (t > restartAt) t = restartAt;
  grow_ = grow;
  if (moveTo != nullptr && trFollow == nullptr) tr->SetPosition(*moveTo);
  MoveAndScale();
}

void DamageTextScript::LookToCamera() {
  if (!isWorld || trCamera == nullptr || !camera_.alive()) return;
  // Forward away from the camera: the camera sees the text's front, upright.
  tr->SetRotation(Quat::LookRotation(tr->position() - trCamera->position(), Vec3::up()));
}

void DamageTextScript::MoveAndScale() {
  // Without a label nothing is posed, but time still runs and the show ends as usual.
  if (trMove == nullptr) return;
  const float m = moveCurve->Evaluate(t);
  const float s = scaleCurve->Evaluate(t) * grow_;
  trMove->SetLocalPosition(Vec3{0.0f, m, 0.0f} + randomVector);
  trMove->SetLocalScale({s, s, s});
}

void DamageTextScript::LateUpdate() {
  if (!active) return;
  if (trFollow != nullptr) {
    if (followed_.alive())
      tr->SetPosition(trFollow->position());
    else
      trFollow = nullptr;  // gone: the show finishes where it is
  }
  // Turned after it has moved, so it faces the camera from where it is drawn.
  LookToCamera();
  t += Time::deltaTime() * speed;
  MoveAndScale();
  // The longer curve decides: lengths 0.8 and 1.2 at speed 2 end the show after about 0.6 seconds
  // of game time.
  if (t >= moveCurveLength && t >= scaleCurveLength) {
    active = false;
    trFollow = nullptr;
    followed_.reset();
    entity().SetActive(false);
  }
}
