#include "platform/effects/AnimationController.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

AnimationController::AnimationController() { layers_.push_back({"Base Layer", 1.0f}); }

void AnimationController::AddLayer(std::string name, float weight) {
  layers_.push_back({std::move(name), Mathf::Clamp01(weight)});
}

void AnimationController::AddFloat(std::string name, float value) {
  for (Parameter& p : parameters_)
    if (p.name == name) {
      p.value = value;
      return;
    }
  parameters_.push_back({std::move(name), value});
}

const AnimationController::Parameter* AnimationController::Find(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void AnimationController::WarnOnce(const std::string& what) const {
  warned_ = true;
  Log::Warning("AnimationController on '" + entity().name() + "': " + what + " (further slips are not logged)");
}

void AnimationController::SetFloat(std::string_view name, float value) {
  for (Parameter& p : parameters_)
    if (p.name == name) {
      p.value = value;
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
}

float AnimationController::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) {
    if (!warned_) WarnOnce("no layer " + std::to_string(layer) + " (it has " + std::to_string(layerCount()) + ")");
    return 0.0f;
  }
  return layers_[static_cast<size_t>(layer)].weight;
}
