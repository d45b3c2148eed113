/*
 * Checks how a single car takes damage, heals, dies and moves to its slot, together with the
 * health bar that shows its state. OnDamage does the central work: it lowers the health, refreshes
 * healthPercent, bar, flash and damage stage, and takes a car at zero or below out of the convoy.
 * Losing the last car ends the run and marks the level lost, which in turn weakens later hits. The
 * timing tests advance the engine in steps of 0.02 s, so their expected values follow from
 * counting steps.
 */
#include <gtest/gtest.h>

#include "combat/DamageEffect.h"
#include "combat/ParticleManager.h"
#include "convoy/HealthBar.h"
#include "platform/effects/Emitter.h"
#include "garage/GarageFixture.h"
#include "platform/effects/HitFlash.h"
#include "platform/ui/UiImage.h"
#include "support/VecExpect.h"

namespace {

using Vantor::HealthSystem::HealthBar;

class Cars : public GarageFixture {
 protected:
  // A convoy of the given types on the grid's first pairs, taken off the grid.
  std::vector<Car*> Convoy(std::vector<CarTypes> types) {
    // Keeping the parked positions spares the tests a slot table, which this fixture does not fill
    // in.
    convoy->keepStartPosition = true;
    // A car covers two cells, so car i goes on cell 2 * i; the pairs must be free when this is
    // called.
    for (size_t i = 0; i < types.size(); ++i) PlaceOn(types[i], static_cast<int>(2 * i));
    convoy->Play();
    return convoy->carList;
  }
};

TEST_F(Cars, DamageIsDividedAfterALostLevelAndAFatalHitDestroysTheCar) {
  struct Case {
    const char* what;
    bool levelLost;
    int health, damage;
    int healthAfter;
    bool destroyed;
  };
  // The divided values fit a divisor of 2.5 with the fraction dropped: 7 / 2.5 = 2.8 gives 2, and
  // 2 / 2.5 = 0.8 gives 0, so a small hit may do nothing. Health is not clamped below: 10 - 25
  // leaves -15 and a healthPercent of -1.5. Exactly zero already counts as destroyed.
  const Case cases[] = {
      {"plain hit", false, 100, 30, 70, false},
      {"hit for the whole health", false, 10, 10, 0, true},
      {"overkill", false, 10, 25, -15, true},
      {"after a loss 7 becomes 2", true, 100, 7, 98, false},
      {"after a loss 2 becomes 0", true, 100, 2, 100, false},
      {"after a loss 25 becomes 10", true, 10, 25, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one engine, so grid and lists are emptied first; otherwise cars[0] could be
    // left over from the previous case and the list sizes would be wrong.
    grid->PrepareGrid({5, 4});
    convoy->carList.clear();
    convoy->carPositionList.clear();
    StandardAssets::SA::SaveData->levelLost = c.levelLost;
    // The second car keeps the convoy from running empty, since losing the last car would end the
    // run as well. Type does not matter, as the health is overwritten below.
    std::vector<Car*> cars = Convoy({CarTypes::MachineGun, CarTypes::Rocket});
    Car& car = *cars[0];
    car.health = c.health;
    // healthPercent is health divided by totalHealth, so both have to be set for the expected
    // ratio to hold.
    car.totalHealth = c.health;
    car.OnDamage(c.damage);
    EXPECT_EQ(car.health, c.healthAfter);
    EXPECT_FLOAT_EQ(car.healthPercent, static_cast<float>(c.healthAfter) / static_cast<float>(c.health));
    EXPECT_EQ(car.isDead, c.destroyed);
    EXPECT_EQ(car.entity().activeSelf(), !c.destroyed);
    EXPECT_EQ(convoy->carList.size(), c.destroyed ? 1u : 2u);
  }
}

TEST_F(Cars, AHitFillsTheBarAndFlashesTheCarEvenWhenItDies) {
  Entity& token = engine->Instantiate(Template{"Barred", [](Entity& root) {
                                                 root.Add<Car>().health = 10;
                                                 Entity& bar = root.engine().CreateEntity("Bar", &root.node());
                                                 bar.SetActive(false);
                                                 HealthBar& hb = bar.Add<HealthBar>();
                                                 hb.fillBar1 = &bar.Add<UiImage>();
                                               }});
  Car& car = *token.Get<Car>();
  HitFlash& flash = token.Add<HitFlash>();
  car.highlight = &flash;
  ASSERT_NE(car.healthBar, nullptr) << "the bar is found among hidden descendants too";
  // The template gave the car 10 health, so 4 damage leaves 6 / 10 = 0.6.
  car.OnDamage(4);
  EXPECT_FLOAT_EQ(car.healthBar->fillBar1->fillAmount(), 0.6f);
  EXPECT_TRUE(flash.isFlashing());
  // This takes exactly the 6 points left: the bar must still reach zero although the car dies in
  // the same call.
  car.OnDamage(6);
  EXPECT_FLOAT_EQ(car.healthBar->fillBar1->fillAmount(), 0.0f);
  EXPECT_TRUE(car.isDead);
}

// A hit switches the car's damage stage; its heal and its death play their
// effects from the scene's pool at the car.
TEST_F(Cars, HitsSwitchTheDamageStageAndHealAndDeathPlayTheirEffectsAtTheCar) {
  using P = ParticleManager::ParticleType;
  // With playOnAwake off, an emitter found playing later must have been started by the car's own
  // calls.
  auto oneShot = [](Entity& root) { root.Add<Emitter>().playOnAwake = false; };
  Template heal{"Heal", oneShot}, explosion{"Explosion", oneShot};
  ParticleManager& pool = engine->CreateEntity("Particles").Add<ParticleManager>();
  for (auto [type, copy] : {std::pair{P::Heal, &heal}, std::pair{P::CarExplosion, &explosion}}) {
    ParticleManager::ParticleClass& c = pool.particleClasses.emplace_back();
    c.particleType = type;
    c.particleTemplate = copy;
    // One copy per type means particles[0] is the instance that gets played, so the checks below
    // can look at it directly.
    c.poolCount = 1;
  }
  Entity& token = engine->Instantiate(Template{"Smoking", [](Entity& root) {
                                                 root.Add<Car>().health = 100;
                                                 Entity& smoke = root.engine().CreateEntity("Smoke", &root.node());
                                                 Emitter& e = smoke.Add<Emitter>();
                                                 e.playOnAwake = false;
                                                 root.Add<DamageEffect>().effectList = {{0.5f, {&e}, false}};
                                               }});
  // A spot away from the origin shows that the effects are moved to the car and not left where
  // they were created.
  token.node().SetPosition({2, 0, 7});
  Frames(1);
  Car& car = *token.Get<Car>();
  ASSERT_NE(car.damageEffect, nullptr);
  Emitter& smoke = *token.FindChild("Smoke")->Get<Emitter>();
  // The stage starts at 0.5 of full health: 100 - 40 leaves 0.6 and no smoke, and the next 20
  // leave 0.4, which switches it on.
  car.OnDamage(40);
  EXPECT_FALSE(smoke.isPlaying());
  car.OnDamage(20);
  EXPECT_TRUE(smoke.isPlaying());

  car.Heal(10);
  Emitter& healed = *pool.particleClasses[0].particles[0];
  EXPECT_TRUE(healed.isPlaying());
  ExpectVec(healed.node().position(), {2, 0, 7});
  // After the heal the car has 50 health, so 100 damage is fatal and plays the explosion.
  car.OnDamage(100);
  Emitter& blast = *pool.particleClasses[1].particles[0];
  EXPECT_TRUE(blast.isPlaying());
  ExpectVec(blast.node().position(), {2, 0, 7});
}

TEST_F(Cars, TheLastCarEndsTheRunInALossOnceAndNoCarIsSaved) {
  // An entry is put in beforehand so that the count of 0 at the end proves Save replaces the old
  // list even when the convoy is empty.
  StandardAssets::SA::SaveData->cars.Add(0);
  Entity& boot = engine->CreateEntity("boot");
  boot.Add<StandardAssets::SA>();
  engine->CreateEntity("Game").Add<GameManager>();
  int losses = 0;
  boot.Get<StandardAssets::SA>()->Own(GameManager::onLose.Subscribe([&] { ++losses; }));
  Frames(1);
  StandardAssets::SA::StartGame(true);

  Car& car = *Convoy({CarTypes::Plasma})[0];
  // The first hit takes 100 health to -100 and empties the convoy. The second finds the car dead
  // already and must not report another loss.
  car.OnDamage(200);
  car.OnDamage(200);  // a second fatal hit in the same step
  EXPECT_EQ(losses, 1);
  EXPECT_TRUE(convoy->carList.empty());
  // A destroyed car still takes the hit, already divided: the loss marked the level lost.
  EXPECT_EQ(car.health, 100 - 200 - 80);
  EXPECT_TRUE(StandardAssets::SA::SaveData->levelLost);
  convoy->Save();
  EXPECT_EQ(StandardAssets::SA::SaveData->cars.Count(), 0);
}

TEST_F(Cars, HealingIsCappedAtFullHealth) {
  Car& car = *Convoy({CarTypes::MachineGun})[0];
  struct Case {
    int before, heal, after;
  };
  // The first case would reach 140 and stops at 100, the second stays below the cap, and the third
  // starts at it.
  for (const Case& c : {Case{90, 50, 100}, Case{40, 30, 70}, Case{100, 5, 100}}) {
    car.health = c.before;
    car.Heal(c.heal);
    EXPECT_EQ(car.health, c.after) << c.before << " + " << c.heal;
    EXPECT_FLOAT_EQ(car.healthPercent, static_cast<float>(c.after) / 100.0f);
  }
}

TEST_F(Cars, AtTheStartEachCarWaitsItsTurnThenEasesTowardItsSlot) {
  // Four cars use the fourth row; the shorter ones only fill the table up to that index. Each slot
  // differs from the car's parked spot, for example x -1 against -2 for car 0, so driving toward
  // it shows as a changed position.
  convoy->positions = {{"List 1", {{0, 0, 0}}},
                       {"List 2", {{0, 0, 0}, {1, 0, 0}}},
                       {"List 3", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
                       {"List 4", {{-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}}}};
  mover->limits = {{-2, 2}, {-2, 2}, {-2, 2}, {-2, 2}};
  mover->followSpeed = 5.0f;
  mover->rotationSpeed = 5.0f;
  mover->zOffset = 2.0f;
  for (int i = 0; i < 4; ++i) PlaceOn(CarTypes::MachineGun, 2 * i);
  convoy->Play();
  ASSERT_EQ(convoy->carList.size(), 4u);
  std::vector<Vec3> start;
  for (Car* car : convoy->carList) start.push_back(car->node().position());
  mover->Run(true);

  // One fixed step (0.02 s) a frame; every check lies a step away from a delay's end.
  struct Check {
    int steps;
    std::vector<bool> moved;
  };
  // Each place in the convoy adds 0.1 s of delay, so the cars set off at about 0, 0.1, 0.2 and 0.3
  // s.
  const Check checks[] = {
      {2, {true, false, false, false}},   // 0.04 s
      {7, {true, true, false, false}},    // 0.14 s
      {12, {true, true, true, false}},    // 0.24 s
      {18, {true, true, true, true}},     // 0.36 s
  };
  int done = 0;
  for (const Check& c : checks) {
    // The step counts in the table are totals from the start, so only the difference is run: 2,
    // then 5, 5 and 6 steps.
    Frames(c.steps - done, 0.02f);
    done = c.steps;
    SCOPED_TRACE(c.steps);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(!(convoy->carList[i]->node().position() == start[i]), c.moved[i]) << "car " << i;
  }
  for (Car* car : convoy->carList) EXPECT_GT(car->a, 0.0f);
  EXPECT_LT(convoy->carList[0]->a, 1.0f);
}

TEST_F(Cars, TheTrailingBarFollowsAtOneBarPerSecond) {
  Entity& e = engine->CreateEntity("Bar");
  HealthBar& bar = e.Add<HealthBar>();
  bar.fillBar1 = &engine->CreateEntity("Front", &e.node()).Add<UiImage>();
  bar.fillBar2 = &engine->CreateEntity("Back", &e.node()).Add<UiImage>();
  // The front bar jumps to the new value within the call, before a frame has run; only the back
  // bar needs time.
  bar.UpdateFillBar(0.5f);
  EXPECT_FLOAT_EQ(bar.fillBar1->fillAmount(), 0.5f);
  // The back bar starts full and loses 1.0 per second: 1 - 0.3 = 0.7 here and 1 - 0.5 = 0.5 after
  // ten more steps. The last ten steps check that it stops at the front bar's value and does not
  // run past it.
  Frames(15, 0.02f);  // 0.3 s
  EXPECT_NEAR(bar.fillBar2->fillAmount(), 0.7f, 1e-4f);
  Frames(10, 0.02f);  // 0.5 s
  EXPECT_NEAR(bar.fillBar2->fillAmount(), 0.5f, 1e-4f);
  Frames(10, 0.02f);
  EXPECT_NEAR(bar.fillBar2->fillAmount(), 0.5f, 1e-4f);
}

}  // namespace
