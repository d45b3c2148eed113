#include "app/EngineSetup.h"

#include <memory>

#include "app/RendererTestScene.h"
#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"

void EngineSetup::Install(Engine& engine, bool testScene) {
  engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  InputSystem::Install(engine);
  // The window loop honours these until the game sets its own.
  engine.targetFrameRate = 60;
  engine.vSyncCount = 1;
  if (testScene)
    RendererTestScene::Register(engine.scenes());
  else
    GameContent::RegisterScenes(engine.scenes());
  engine.scenes().LoadScene(0);
}
