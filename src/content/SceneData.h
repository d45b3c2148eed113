#pragma once

#include <string>
#include <vector>

#include "platform/core/Template.h"

// What resources/scenes/<Scene>.json holds for a scene: its entity trees
// (camera, interface, the managers), made in order when the scene loads. A
// tree may refer to what an earlier tree made by a scene path ("/Interface/…").
struct SceneData {
  std::string file;  // where it was read from; empty for the stand-in of a missing file
  std::vector<Template> entities;

  // The registered data of a scene ("Game"), or, when its file was not loaded,
  // a stand-in without entities (logged).
  static const SceneData& Of(const std::string& scene);
};
