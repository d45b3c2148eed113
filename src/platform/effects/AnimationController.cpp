/*
 * Keeps named parameters and layer weights, and turns joints to match them. Setters only store
 * values and raise dirty_; LateUpdate then does the work once, however many changes came before
 * it. ApplyPose first calls Bind if a pose was added since the last binding, which resolves joint
 * paths to entities and records their rest rotations. It then blends the base layer's two
 * neighbouring poses for each joint and lays the further layers over the result.
 */
#include "platform/effects/AnimationController.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/math/Mathf.h"

// The base layer takes index 0 here, so layers added by the template start at 1.
AnimationController::AnimationController() { layers_.push_back({"Base Layer", 1.0f, {}}); }

void AnimationController::AddLayer(std::string name, float weight, std::string pose) {
  layers_.push_back({std::move(name), Mathf::Clamp01(weight), std::move(pose)});
  dirty_ = true;
}

// Declaring a name again overwrites its value instead of adding a second parameter.
void AnimationController::AddFloat(std::string name, float value) {
  dirty_ = true;
  for (Parameter& p : parameters_)
    if (p.name == name) {
      p.value = value;
      return;
    }
  parameters_.push_back({std::move(name), value});
}

void AnimationController::AddPose(Pose pose) {
  bound_ = false;
  dirty_ = true;
  // Room for every joint the poses name, so that binding them, when the
  // character first appears in a run, does not allocate.
  size_t joints = pose.joints.size();
  // An upper bound, since shared paths are counted once per pose: two poses naming the same 10
  // joints reserve 20 places, though Bind makes at most 10 targets.
  for (const Pose& p : poses_) joints += p.joints.size();
  targets_.reserve(joints);
  for (Pose& p : poses_)
    if (p.name == pose.name) {
      p = std::move(pose);
      return;
    }
  poses_.push_back(std::move(pose));
}

void AnimationController::SetBlend(std::string parameter, std::vector<BlendPoint> points) {
  // ApplyPose's search relies on ascending thresholds. The stable sort keeps points with equal
  // thresholds in the order given.
  std::stable_sort(points.begin(), points.end(),
                   [](const BlendPoint& a, const BlendPoint& b) { return a.threshold < b.threshold; });
  blendParameter_ = std::move(parameter);
  blend_ = std::move(points);
  dirty_ = true;
}

const AnimationController::Parameter* AnimationController::Find(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const AnimationController::Pose* AnimationController::FindPose(std::string_view name) const {
  for (const Pose& p : poses_)
    if (p.name == name) return &p;
  if (!warned_) WarnOnce("no pose '" + std::string(name) + "'");
  return nullptr;
}

// One flag covers every kind of slip, so a missing pose also silences a later unknown parameter.
// It is mutable because const lookups such as GetFloat set it.
void AnimationController::WarnOnce(const std::string& what) const {
  warned_ = true;
  Log::Warning("AnimationController on '" + entity().name() + "': " + what + " (further slips are not logged)");
}

void AnimationController::SetFloat(std::string_view name, float value) {
  for (Parameter& p : parameters_)
    if (p.name == name) {
      p.value = value;
      dirty_ = true;
      return;
    }
  if (!warned_) WarnOnce("no float parameter '" + std::string(name) + "'");
}

float AnimationController::GetFloat(std::string_view name) const {
  if (const Parameter* p = Find(name)) return p->value;
  if (!warned_) WarnOnce("no float parameter '" + std::string(name) + "'");
  return 0.0f;
}

void AnimationController::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    if (!warned_) WarnOnce("no layer " + std::to_string(layer) + " (it has " + std::to_string(layerCount()) + ")");
    return;
  }
  layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
  dirty_ = true;
}

float AnimationController::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) {
    if (!warned_) WarnOnce("no layer " + std::to_string(layer) + " (it has " + std::to_string(layerCount()) + ")");
    return 0.0f;
  }
  return layers_[static_cast<size_t>(layer)].weight;
}

void AnimationController::Bind() {
  // A joint bound before keeps the rest it had then, not the pose it is in now.
  // (Only a pose added after the first binding brings any: the first one keeps
  // the room AddPose made.)
  std::vector<Target> previous;
  if (!targets_.empty()) {
    previous = std::move(targets_);
    targets_.clear();
    targets_.reserve(previous.capacity());
  }
  for (const Pose& pose : poses_)
    for (const Joint& joint : pose.joints) {
      auto same = [&](const Target& t) { return t.path == joint.path; };
      // Several poses may name the same joint, but it gets one target, so ApplyPose turns it once.
      if (std::any_of(targets_.begin(), targets_.end(), same)) continue;
      auto known = std::find_if(previous.begin(), previous.end(), same);
      // If the entity bound before is gone, the path is looked up afresh below and the new node's
      // current rotation becomes the rest.
      if (known != previous.end() && known->entity.get() != nullptr) {
        targets_.push_back(std::move(*known));
        continue;
      }
      Entity* found = joint.path.empty() ? &entity() : entity().FindChild(joint.path);
      if (found == nullptr) {
        if (!warned_) WarnOnce("pose '" + pose.name + "' turns '" + joint.path + "', which is not below it");
        continue;
      }
      // Must be read before ApplyPose first turns this joint; afterwards the node holds a blended
      // rotation, not its rest.
      targets_.push_back({joint.path, found, found->node().localRotation()});
    }
  bound_ = true;
}

Quat AnimationController::RotationIn(const Pose* pose, const Target& joint, Quat fallback) const {
  if (pose == nullptr) return fallback;
  for (const Joint& j : pose->joints)
    if (j.path == joint.path) return Quat::Euler(j.eulerAngles);
  return fallback;
}

void AnimationController::ApplyPose() {
  if (!bound_) Bind();
  // The two blend points around the parameter's value, and how far between them it is.
  const Pose* from = nullptr;
  const Pose* to = nullptr;
  float t = 0.0f;
  if (!blend_.empty()) {
    // An unknown parameter reads as 0, so the blend is then worked out at 0.
    const float value = GetFloat(blendParameter_);
    size_t next = 0;
    while (next < blend_.size() && blend_[next].threshold <= value) ++next;
    // With points at 0, 1 and 3, a value of 2 gives next = 2, so lo is the point at 1, hi the one
    // at 3 and t is 0.5. A value of 5 gives next = 3 and both become the last point; a value of -1
    // gives next = 0 and both become the first.
    const BlendPoint& lo = blend_[next == 0 ? 0 : next - 1];
    const BlendPoint& hi = blend_[std::min(next, blend_.size() - 1)];
    from = FindPose(lo.pose);
    to = FindPose(hi.pose);
    // t stays 0 when lo and hi are the same point, which also avoids dividing by zero.
    if (hi.threshold > lo.threshold) t = Mathf::Clamp01((value - lo.threshold) / (hi.threshold - lo.threshold));
  }
  for (const Target& joint : targets_) {
    Entity* limb = joint.entity.get();
    if (limb == nullptr) continue;
    Quat rotation = joint.rest;
    // A joint named by only one of the two poses blends between that pose and its rest.
    if (!blend_.empty()) rotation = Quat::Slerp(RotationIn(from, joint, joint.rest), RotationIn(to, joint, joint.rest), t);
    // Layer 0 already acted through the blend above, so its weight is not read here.
    for (size_t i = 1; i < layers_.size(); ++i) {
      const Layer& layer = layers_[i];
      if (layer.pose.empty() || layer.weight <= 0.0f) continue;
      // The fallback is the rotation so far, so a joint this layer's pose does not name stays as
      // it is. Each layer starts from the previous one's result: a weight of 1 replaces it for the
      // joints named, 0.5 goes halfway.
      rotation = Quat::Slerp(rotation, RotationIn(FindPose(layer.pose), joint, rotation), layer.weight);
    }
    limb->node().SetLocalRotation(rotation);
  }
}

void AnimationController::LateUpdate() {
  if (!dirty_) return;
  dirty_ = false;
  if (!poses_.empty()) ApplyPose();
}
