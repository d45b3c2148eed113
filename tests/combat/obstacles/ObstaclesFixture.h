#pragma once

#include <gtest/gtest.h>

#include <string>

#include "combat/ParticleManager.h"
#include "content/ResourceLoader.h"
#include "garage/GarageFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/effects/Emitter.h"
#include "support/LogCapture.h"

// The garage and convoy scene with the game's own data loaded: the real
// obstacle, health pack, car and particle templates, and a particle pool of
// one emitter per kind, so a test can tell which burst played where.
class ObstaclesFixture : public GarageFixture {
 protected:
  using ParticleType = ParticleManager::ParticleType;

  ParticleManager* particles = nullptr;

  void SetUp() override {
    GarageFixture::SetUp();
    ASSERT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0) << log.Text(Log::Level::Error);
    particles = &engine->CreateEntity("Particles").Add<ParticleManager>();
    for (auto [type, name] : {std::pair{ParticleType::Barrel, "Particle Barrel"},
                              std::pair{ParticleType::Barrier, "Particle Barrier"},
                              std::pair{ParticleType::Cone, "Particle Cone"},
                              std::pair{ParticleType::Heal, "Particle Heal"}}) {
      ParticleManager::ParticleClass kind;
      kind.name = name;
      kind.particleType = type;
      kind.particleTemplate = &Data(name);
      kind.poolCount = 1;
      particles->particleClasses.push_back(std::move(kind));
    }
  }

  const Template& Data(const std::string& name) {
    const Template* t = ResourceLoader::FindTemplate(name);
    EXPECT_NE(t, nullptr) << name;
    return t != nullptr ? *t : empty_;
  }
  // The one emitter of that kind's pool.
  Emitter& Burst(ParticleType type) {
    for (ParticleManager::ParticleClass& kind : particles->particleClasses)
      if (kind.particleType == type && !kind.particles.empty()) return *kind.particles[0];
    ADD_FAILURE() << "no emitter for that kind";
    return *particles->particleClasses[0].particles[0];
  }
  void MoveConvoyTo(float z) {
    anchor->node().SetPosition({0, 0, z});
    Frames(1);
  }

  LogCapture log;

 private:
  Template empty_{"empty", [](Entity&) {}};
};
