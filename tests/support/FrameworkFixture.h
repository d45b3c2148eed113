#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/EventScript.h"
#include "framework/FadeScript.h"
#include "framework/LoadScript.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/Haptics.h"
#include "platform/services/SocialSdk.h"
#include "platform/ui/UiImage.h"
#include "support/TempDir.h"
#include "ui/PanelManager.h"
#include "ui/PanelTypeHolder.h"

// Keeps every call it gets, then writes its outbox as the real client does.
class RecordingAnalytics : public AnalyticsClient {
 public:
  using AnalyticsClient::AnalyticsClient;
  struct Call {
    std::string what;  // "start", "complete", "fail", "design"
    std::string name;
    std::vector<EventField> fields;
  };
  std::vector<Call> calls;
  void ProgressionEvent(ProgressionStatus status, std::string_view name) override {
    calls.push_back({StatusName(status), std::string(name), {}});
    AnalyticsClient::ProgressionEvent(status, name);
  }
  void DesignEvent(std::string_view name, EventFields fields) override {
    calls.push_back({"design", std::string(name), {fields.begin(), fields.end()}});
    AnalyticsClient::DesignEvent(name, fields);
  }
};

class RecordingSocial : public SocialSdk {
 public:
  using SocialSdk::SocialSdk;
  struct Call {
    std::string name;
    std::vector<EventField> parameters;
  };
  std::vector<Call> calls;
  void LogAppEvent(std::string_view name, EventFields parameters) override {
    calls.push_back({std::string(name), {parameters.begin(), parameters.end()}});
    SocialSdk::LogAppEvent(name, parameters);
  }
};

class RecordingHaptics : public Haptics {
 public:
  std::vector<Type> played;

 protected:
  bool Rumble(Type type) override {
    played.push_back(type);
    return false;
  }
};

// An engine with the framework's services and a fresh data directory, plus
// builders for the scenes a case needs. The framework's state belongs to the
// engine, so every case starts from a fresh app.
class FrameworkFixture : public ::testing::Test {
 protected:
  TempDir data;
  std::unique_ptr<Engine> engine;
  RecordingAnalytics* analytics = nullptr;
  RecordingSocial* social = nullptr;
  RecordingHaptics* haptics = nullptr;

  void SetUp() override {
    engine = std::make_unique<Engine>();
    analytics = &engine->AddSubsystem(std::make_unique<RecordingAnalytics>(data.str()));
    social = &engine->AddSubsystem(std::make_unique<RecordingSocial>(data.str()));
    haptics = &engine->AddSubsystem(std::make_unique<RecordingHaptics>());
    StandardAssets::SA::Hide::SetDataDirectory(data.str());
  }
  void TearDown() override { engine.reset(); }

  // Steps whole frames of 1/60 s.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->Step(dt);
  }
  // Steps until the predicate holds; false if it did not within maxSeconds.
  template <class Pred>
  bool StepUntil(Pred pred, float maxSeconds = 10.0f) {
    for (float t = 0; t < maxSeconds; t += 1.0f / 60.0f) {
      if (pred()) return true;
      engine->Step(1.0f / 60.0f);
    }
    return pred();
  }

  // The boot entity of a started app: the settings and the save record loaded,
  // and the framework's event reporting and run state on one entity.
  Entity& AddBoot() {
    StandardAssets::SA::Hide::Load();
    Entity& boot = engine->CreateEntity("boot");
    boot.Add<StandardAssets::EventScript>();
    boot.Add<StandardAssets::SA>();
    return boot;
  }
  static Entity& AddFade(Scene& s) {
    Entity& fade = s.CreateEntity("Fade");
    fade.Add<UiImage>();
    fade.Add<StandardAssets::FadeScript>();
    return fade;
  }
  // A panel root with a PanelManager and one panel entity per type listed.
  static Entity& AddPanels(Scene& s, std::vector<PanelType> types) {
    Entity& canvas = s.CreateEntity("Canvas");
    canvas.Add<PanelManager>();
    for (PanelType t : types) s.CreateEntity(PanelTypeName(t), &canvas.node()).Add<PanelTypeHolder>(t);
    return canvas;
  }
  static bool Shown(Entity& canvas, PanelType t) {
    Entity* e = canvas.FindChild(PanelTypeName(t));
    return e != nullptr && e->activeSelf();
  }
};
