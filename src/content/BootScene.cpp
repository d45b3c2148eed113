#include "content/BootScene.h"

#include "content/SceneData.h"
#include "framework/Initialize.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"

using namespace StandardAssets;

void BootScene::Build(Scene& scene) {
  // First, so that boot attaches the loader before anything adds a load operation.
  scene.CreateEntity("Initialize").Add<Initialize>();
  // The camera, the loading screen with its bar and the fade overlay.
  for (const Template& root : SceneData::Of("Boot").entities) scene.engine().Instantiate(root);
}
