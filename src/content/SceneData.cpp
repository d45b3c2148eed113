/*
 * Looks up a scene's registered data and falls back to one shared empty object, so callers get a
 * reference either way.
 */
#include "content/SceneData.h"

#include "content/ResourceLoader.h"
#include "platform/core/Log.h"

const SceneData& SceneData::Of(const std::string& scene) {
  if (const SceneData* data = ResourceLoader::FindScene(scene)) return *data;
  static const SceneData standIn;
  Log::Warning("resources/scenes/" + scene + ".json was not loaded: the scene has no camera, interface or managers");
  return standIn;
}
