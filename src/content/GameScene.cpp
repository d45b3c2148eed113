#include "content/GameScene.h"

#include "content/LevelCatalogue.h"
#include "content/ResourceLoader.h"
#include "content/SceneData.h"
#include "framework/Initialize.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelSpawnManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"

using namespace StandardAssets;

void GameScene::Build(Scene& scene) {
  // A cold start here is sent to the boot scene; after boot this copy removes itself.
  scene.CreateEntity("Initialize").Add<Initialize>();

  Entity& flow = scene.CreateEntity("GameManager");
  flow.Add<GameManager>();
  auto& levels = flow.Add<LevelSpawnManager>();
  if (const LevelCatalogue* catalogue = ResourceLoader::FindLevels()) {
    levels.levelCount = catalogue->levelCount;
    levels.tutorialLevels = catalogue->tutorialLevels;
  } else {
    levels.spawn = false;  // no levels shipped: the values are computed, nothing is played
  }

  // The camera, the interface with its panels and the fade, then the managers
  // that point into the interface by scene paths.
  for (const Template& root : SceneData::Of("Game").entities) scene.engine().Instantiate(root);
  // The floating numbers of hits and heals, drawn in the world at the points hit.
  if (const Template* numbers = ResourceLoader::FindTemplate("Damage Numbers")) scene.engine().Instantiate(*numbers);
}
