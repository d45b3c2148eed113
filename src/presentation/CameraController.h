#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/LayerBits.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

class Camera;
class Node;

// Sits on the main camera. Follows a target node from a fixed offset and with a
// fixed rotation that depend on the current view, eases towards that pose at
// the view's speed, keeps the camera inside the view's optional per-axis
// bounds, and may switch the camera's culling mask when the view changes.
class CameraController : public Behaviour {
 public:
  enum class CameraViewTypes : int32_t { StartCamera = 0, UpdateCamera = 1 };
  // The phase of the loop in which the camera moves.
  enum class UpdateMethod { EveryFrame = 0, EveryPhysicsStep = 1, LateInFrame = 2 };

  // One camera view, set in the template data.
  struct CameraValues {
    CameraViewTypes cameraViewType = CameraViewTypes::StartCamera;
    // Added to the target's world position to give the camera position.
    Vec3 offset;
    // World rotation as Euler angles in degrees.
    Vec3 rotation;
    // Easing rate, per second.
    float speed = 0.0f;
    // Bounds of the camera position per axis: x = lower, y = upper.
    bool limitX = false;
    Vec2 xLimit;
    bool limitY = false;
    Vec2 yLimit;
    bool limitZ = false;
    Vec2 zLimit;
    // When this view becomes current, the camera's culling mask becomes cullingMask.
    bool changeCulling = false;
    LayerBits cullingMask;
    // Framing: when set, the height and distance of the offset are worked out
    // each tick instead of read from `offset`, so that two points of the road
    // in front of the camera land at given heights of the screen whatever the
    // field of view: frameNear (y, z from the target) at frameScreen.x and
    // frameFar at frameScreen.y, as fractions of the screen height from the
    // bottom. The view keeps its rotation; offset.x is kept as it is. The
    // points are taken along the view's heading (its yaw). The near point lies
    // that much further back when the target leads a group (reachBehind).
    bool frame = false;
    Vec2 frameNear;
    Vec2 frameFar;
    Vec2 frameScreen;
  };

  static inline SceneSingleton<CameraController> scr;

  std::vector<CameraValues> cameraValues;
  UpdateMethod updateMethod = UpdateMethod::EveryFrame;
  CameraViewTypes startView = CameraViewTypes::StartCamera;
  CameraViewTypes currentView = CameraViewTypes::StartCamera;
  // What the rig follows (the game scene's rig follows the convoy anchor, set
  // in the scene data, or ChangeCamera(target, view)); a rig without a target
  // stays put.
  Node* target = nullptr;
  Camera* cam = nullptr;
  // How far behind the target the group it leads reaches, in metres along
  // the view's heading (0 or less), asked on each tick of a framed view; none:
  // the target is alone. Set by the scene (the convoy's last row).
  std::function<float()> reachBehind;

  // The first record for the view; the first record of the list when none
  // matches; nullptr only when the list is empty. The record is the list's own.
  CameraValues* GetCameraValue(CameraViewTypes view);
  // Makes the view current. The pose is not changed at once: the camera eases
  // into the new view on the following ticks.
  void ChangeCamera(CameraViewTypes view);
  void ChangeCamera(Node* newTarget, CameraViewTypes view);
  // Puts the camera on the start view's pose at once, without bounds or easing
  // (for placing the rig while the scene is set up). Logs what is missing.
  void PlaceAtStartView();

 protected:
  void Awake() override;
  // Makes startView current.
  void Start() override;
  // Each phase hook moves the camera only when it is the chosen updateMethod.
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  // One tick of the follow with the phase's time step; lerp false puts the
  // camera on its goal at once.
  void Set(bool lerp, float deltaTime);
  Vec3 GoalPosition();
  // The offset of a framed view for the camera's field of view; false (and
  // nothing changed) when the two points cannot be framed from that pitch.
  bool FramedOffset(const CameraValues& view, Vec3& offset) const;

  Node* tr = nullptr;
  Camera* ownCamera_ = nullptr;
  CameraValues* currentValue = nullptr;
  Vec3 targetPos;
  bool warned_ = false;
  bool warnedFrame_ = false;
};
