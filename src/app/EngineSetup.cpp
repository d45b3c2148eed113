#include "app/EngineSetup.h"

#include <memory>

#include "content/GameContent.h"
#include "framework/Preferences.h"
#include "framework/SA.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/Haptics.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/SocialSdk.h"
#include "platform/storage/DataDirectory.h"

void EngineSetup::Install(Engine& engine, const std::string& dataDirectory) {
  engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  InputSystem::Install(engine);
  // The outside services keep their events in the data directory; the save file
  // lives there too. App start-up has already made sure the directory opens.
  const std::string data = DataDirectory::Open(dataDirectory).path();
  engine.AddSubsystem(std::make_unique<AnalyticsClient>(data));
  engine.AddSubsystem(std::make_unique<SocialSdk>(data));
  engine.AddSubsystem(std::make_unique<Haptics>());
  engine.AddSubsystem(std::make_unique<NetworkReachability>());
  StandardAssets::SA::Hide::SetDataDirectory(data);
  // The player's switches sit beside the save; a mixer added later gets them
  // from its loop.
  StandardAssets::Preferences::Of(engine).Load(data);
  // The window loop honours these until the game sets its own.
  engine.targetFrameRate = 60;
  engine.vSyncCount = 1;
  GameContent::RegisterScenes(engine.scenes());
  engine.scenes().LoadScene(0);
}
