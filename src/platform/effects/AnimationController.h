#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class Entity;

// The state of a character's animation controller: named float parameters that
// drive its blends, and one weight per layer (layer 0 is the base layer). The
// character template declares its layers and parameters; game code only sets
// and reads them.
//
// The controller also poses the character: a pose turns joints (nodes below
// this entity, by path) to local rotations. The base layer blends between the
// poses of its blend points by the value of one parameter (clamped to the first
// and last point); every further layer that names a pose turns the joints that
// pose names towards it by the layer's weight, in layer order. A joint that the
// base layer's poses do not name keeps the rotation it had when it was first
// posed. The pose is worked out again in LateUpdate after a parameter, a weight
// or the set-up changed, so a character whose state stays put costs nothing.
//
// Unknown names and layer indices are data slips: each controller logs the
// first one in one warning line, then ignores them quietly (a getter answers 0).
// A joint path with no node behind it or a pose name that no pose has counts
// as a slip too; the joint or the pose is left out.
class AnimationController : public Behaviour {
 public:
  struct Parameter {
    std::string name;
    float value = 0.0f;
  };
  struct Layer {
    std::string name;
    float weight = 0.0f;
    std::string pose;  // "" for a layer that poses nothing
  };
  struct Joint {
    std::string path;  // "" for this entity's node, else child names joined by '/'
    Vec3 eulerAngles;  // the local rotation in this pose, degrees
  };
  struct Pose {
    std::string name;
    std::vector<Joint> joints;
  };
  struct BlendPoint {
    float threshold = 0.0f;
    std::string pose;
  };

  // Starts with the base layer ("Base Layer", weight 1).
  AnimationController();

  // Set-up: the template's layers (after the base layer), parameters, poses and
  // the base layer's blend. A pose with the name of an earlier one replaces it.
  void AddLayer(std::string name, float weight = 0.0f, std::string pose = {});
  void AddFloat(std::string name, float value = 0.0f);
  void AddPose(Pose pose);
  // Points are kept sorted by threshold.
  void SetBlend(std::string parameter, std::vector<BlendPoint> points);

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }
  // Weights are clamped to 0..1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  std::span<const Parameter> parameters() const { return parameters_; }
  std::span<const Layer> layers() const { return layers_; }
  int layerCount() const { return static_cast<int>(layers_.size()); }

 protected:
  void LateUpdate() override;

 private:
  struct Target {
    std::string path;
    Weak<Entity> entity;
    Quat rest;
  };

  const Parameter* Find(std::string_view name) const;
  const Pose* FindPose(std::string_view name) const;
  // Callers test warned_ first, so a repeated slip builds no message.
  void WarnOnce(const std::string& what) const;
  // Finds every joint the poses name and keeps its rotation as its rest.
  void Bind();
  void ApplyPose();
  // The rotation pose gives the joint, or fallback when it does not name it.
  Quat RotationIn(const Pose* pose, const Target& joint, Quat fallback) const;

  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
  std::vector<Pose> poses_;
  std::string blendParameter_;
  std::vector<BlendPoint> blend_;
  std::vector<Target> targets_;
  bool bound_ = false;
  bool dirty_ = true;
  mutable bool warned_ = false;
};
