#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/weapons/ProjectileWeapon.h"
#include "convoy/CarManager.h"
#include "convoy/IDamageable.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/effects/Emitter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace weapons_test {

inline constexpr int kEnemyLayer = 10;

// An enemy as a weapon sees it: a damageable that keeps every hit, with the
// frame it landed in and, on request, where some node stood at that moment.
class HitRecorder : public Behaviour, public Vantor::HealthSystem::IDamageable {
 public:
  std::vector<int32_t> hits;
  std::vector<uint64_t> frames;
  const Node* watched = nullptr;
  std::vector<Vec3> watchedAtHit;

  void OnDamage(int32_t damage) override {
    hits.push_back(damage);
    frames.push_back(Time::frameCount());
    if (watched != nullptr) watchedAtHit.push_back(watched->position());
  }
  int count() const { return static_cast<int>(hits.size()); }
};

// An engine with a physics world and a convoy manager whose canAttack the case
// sets, plus builders for enemies (a sphere collider on the enemy layer) and
// for weapons on a bare turret entity.
class WeaponFixture : public ::testing::Test {
 protected:
  using CarManager = Vantor::CarSystem::CarManager;
  using ProjectileWeapon = Vantor::WeaponSystem::ProjectileWeapon;

  Engine engine;
  PhysicsWorld& world = engine.AddSubsystem(std::make_unique<PhysicsWorld>());
  CarManager& convoy = engine.CreateEntity("Convoy").Add<CarManager>();

  HitRecorder& Enemy(const char* name, Vec3 position, float radius = 0.5f) {
    Entity& e = engine.CreateEntity(name);
    e.SetLayer(kEnemyLayer);
    e.node().SetPosition(position);
    e.Add<Collider>(Collider::Sphere{{}, radius});
    return e.Add<HitRecorder>();
  }

  // An emitter that waits to be played: a one-shot puff of three long-lived
  // particles, or a looping stream.
  static Emitter& Effect(Entity& on, bool looping) {
    Emitter& e = on.Add<Emitter>();
    e.playOnAwake = false;
    e.looping = looping;
    e.durationSeconds = 0.1f;
    e.ratePerSecond = looping ? 20.0f : 0.0f;
    if (!looping) e.bursts = {{0.0f, 3}};
    e.Stop();  // it woke playing, before playOnAwake was cleared
    return e;
  }

  // A weapon on an entity "Turret" at `position` facing +z, aimed at the enemy
  // layer, with a firing effect (one-shot, or looping for a continuous weapon).
  template <class W>
  W& MakeWeapon(Vec3 position, bool loopingEffect = false) {
    Entity& turret = engine.CreateEntity("Turret");
    turret.node().SetPosition(position);
    W& w = turret.Add<W>();
    w.targetLayer = LayerBits::Of(kEnemyLayer);
    w.attackRange = 10.0f;
    w.attackInterval = 0.1f;
    w.damageValue = 7;
    w.rotationSpeed = 1000.0f;  // turns in one frame unless a case slows it
    w.weaponVfxList = {&Effect(turret, loopingEffect)};
    return w;
  }

  // A projectile weapon whose bullet rests under a muzzle 0.7 ahead of the turret.
  template <class W>
  W& Gun(Vec3 position, float bulletArriveTime = 0.25f) {
    W& w = MakeWeapon<W>(position);
    Entity& muzzle = engine.CreateEntity("Muzzle", &w.node());
    muzzle.node().SetLocalPosition({0, 0, 0.7f});
    Entity& bullet = engine.CreateEntity("Bullet", &muzzle.node());
    bullet.node().SetLocalPose({0, 0, -0.1f}, Quat::Euler(0, 180, 0));
    w.rocket = &bullet;
    w.bulletArriveTime = bulletArriveTime;
    return w;
  }

  static Emitter& EffectOf(const Vantor::WeaponSystem::Weapon& w) { return *w.weaponVfxList[0]; }

  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Steps until the weapon has a projectile in the air; false after maxFrames.
  bool StepUntilFlying(const ProjectileWeapon& w, float dt, int maxFrames = 100) {
    for (int i = 0; i < maxFrames && !w.isFlying(); ++i) engine.Step(dt);
    return w.isFlying();
  }
};

}  // namespace weapons_test
