#include "app/EngineSetup.h"

#include <memory>

#include "app/RendererTestScene.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"

void EngineSetup::Install(Engine& engine) {
  engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  InputSystem::Install(engine);
  // The window loop honours these until the game sets its own.
  engine.targetFrameRate = 60;
  engine.vSyncCount = 1;
  // TODO: register the boot and game scenes from content once it builds them;
  // until then build index 0 is the renderer's own test scene.
  RendererTestScene::Register(engine.scenes());
  engine.scenes().LoadScene(0);
}

const char* EngineSetup::SceneDescription() { return "renderer test scene (the game's scenes are not built yet)"; }
