#include "content/SceneData.h"

#include <algorithm>

#include "content/ResourceLoader.h"
#include "platform/core/Log.h"

const SceneData::Element& SceneData::Find(std::string_view name) const {
  for (const Element& e : look.elements)
    if (e.name == name) return e;
  static const Element fallback;
  if (!file.empty() && std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
    missing_.emplace_back(name);
    Log::Error(file + ": look.elements: no element \"" + std::string(name) + "\"; a default one is used");
  }
  return fallback;
}

const SceneData& SceneData::Of(const std::string& scene) {
  if (const SceneData* data = ResourceLoader::FindScene(scene)) return *data;
  static const SceneData standIn;
  Log::Warning("resources/scenes/" + scene + ".json was not loaded: the scene has no camera or scenery, and its "
               "interface default places and colours");
  return standIn;
}
