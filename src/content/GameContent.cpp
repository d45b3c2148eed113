/*
 * Hands the scene manager a build index, name and build function per scene.
 */
#include "content/GameContent.h"

#include "content/BootScene.h"
#include "content/GameScene.h"
#include "platform/core/SceneManager.h"

void GameContent::RegisterScenes(SceneManager& scenes) {
  scenes.Register(0, "Boot", &BootScene::Build);
  scenes.Register(1, "Game", &GameScene::Build);
}
