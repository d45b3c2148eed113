/*
 * Claims the boot role for a single entity, then starts the services the engine has: Init either
 * destroys a duplicate, sends a start elsewhere to scene 0, or registers this instance as SA::Init
 * and boots the framework.
 */
#include "framework/Initialize.h"

#include "framework/SA.h"
#include "framework/ServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/SocialSdk.h"

namespace StandardAssets {

void Initialize::Awake() {
  Init();
  // Every Initialize asks, copies included; the services keep the first call.
  Engine& engine = Engine::Get();
  if (SocialSdk* social = engine.FindSubsystem<SocialSdk>()) {
    const auto* services = Resources::Load<ServiceSettings>("ServiceSettings");
    SocialSdk::Options options;
    options.locale = "en_US";
    options.status = true;
    options.cookie = true;
    options.logging = true;
    options.frictionlessRequests = true;
    options.webMarkup = false;
    social->Initialise(services != nullptr ? services->socialAppId : std::string(), options);
  }
  if (AnalyticsClient* analytics = engine.FindSubsystem<AnalyticsClient>()) analytics->Initialise();
}

void Initialize::Init() {
  Engine& engine = Engine::Get();
  if (SA::Init.exists()) {
    SetEnabled(false);
    entity().SetActive(false);
    engine.Destroy(entity());
    return;
  }
  // SA::Init stays unset on this path, so the Initialize that wakes in scene 0 can still claim it.
  if (engine.scenes().activeScene().buildIndex() != 0) {
    SA::LoadScene(0);
    return;
  }
  // Must come before SA::Hide::Initialize, which adds the framework's behaviours to the entity of
  // SA::Init.
  SA::Init.Set(*this);
  node().SetParent(nullptr);
  engine.DontDestroyOnLoad(entity());
  SA::Hide::Initialize();
}

}  // namespace StandardAssets
