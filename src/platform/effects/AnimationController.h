#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

// The state of a character's animation controller: named float parameters that
// drive its blends, and one weight per layer (layer 0 is the base layer). The
// character template declares its layers and parameters; game code only sets
// and reads them, and whatever poses the model reads them back.
//
// Unknown names and layer indices are data slips: each controller logs the
// first one in one warning line, then ignores them quietly (a getter answers 0).
class AnimationController : public Behaviour {
 public:
  struct Parameter {
    std::string name;
    float value = 0.0f;
  };
  struct Layer {
    std::string name;
    float weight = 0.0f;
  };

  // Starts with the base layer ("Base Layer", weight 1).
  AnimationController();

  // Set-up: the template's layers (after the base layer) and parameters.
  void AddLayer(std::string name, float weight = 0.0f);
  void AddFloat(std::string name, float value = 0.0f);

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }
  // Weights are clamped to 0..1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  std::span<const Parameter> parameters() const { return parameters_; }
  std::span<const Layer> layers() const { return layers_; }
  int layerCount() const { return static_cast<int>(layers_.size()); }

 private:
  const Parameter* Find(std::string_view name) const;
  // Callers test warned_ first, so a repeated slip builds no message.
  void WarnOnce(const std::string& what) const;

  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
  mutable bool warned_ = false;
};
