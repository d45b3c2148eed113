#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "combat/Boss.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/LevelManager.h"
#include "convoy/HealthBar.h"
#include "framework/SA.h"
#include "gameflow/GameManager.h"
#include "gameflow/UIManager.h"
#include "garage/GarageFixture.h"
#include "garage/MoneyManager.h"
#include "platform/effects/HitFlash.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "presentation/DamageIndicator.h"
#include "presentation/DamageTextScript.h"
#include "presentation/WarningScript.h"

// Remembers, each time its enemy is shown, the kills the director had counted
// and what the kill counter said at that moment.
class ShownRecorder : public Behaviour {
 public:
  int32_t killsWhenShown = -1;
  std::string counterWhenShown;

 protected:
  void OnEnable() override {
    const LevelManager* director = LevelManager::scr.get();
    const UIManager* hud = UIManager::scr.get();
    if (director == nullptr || hud == nullptr) return;
    killsWhenShown = director->killedEnemyCount;
    counterWhenShown = hud->killedEnemyText->text();
  }
};

// The garage and convoy of GarageFixture with what a run against enemies
// needs: the framework's run state and the game manager (wins are counted), an
// enemy manager with six enemy templates (health 10, 20 … 60, reward 1 … 6)
// and one boss template (health 100), the HUD's kill counter and boss bar, the
// warning sign, the coin account, a pool of four floating numbers and a
// formation table whose slots all differ.
// The convoy drives at 10 units a second; enemies run at 5 and match it 8 units
// ahead.
class StageFixture : public GarageFixture {
 protected:
  using EnemyType = EnemyManager::EnemyType;
  using BossType = EnemyManager::BossType;
  using HealthBar = Vantor::HealthSystem::HealthBar;
  using Stage = LevelManager::Stage;

  static constexpr int kEnemyLayer = 10;
  static constexpr int kObstacleLayer = 11;

  std::array<Template, 6> enemyTemplates;
  Template bossTemplate;
  EnemyManager* enemies = nullptr;
  UIManager* hud = nullptr;
  HealthBar* bossBar = nullptr;
  MoneyManager* money = nullptr;
  WarningScript* warning = nullptr;
  DamageIndicator* numbers = nullptr;
  Template numberTemplate{"Number", [](Entity& root) {
                            root.Add<DamageTextScript>();
                            Entity& label = root.engine().CreateEntity("Label", &root.node());
                            label.Add<UiRect>().SetSizeDelta({200, 60});
                            label.Add<TextLabel>();
                          }};
  int wins = 0;

  void SetUp() override {
    GarageFixture::SetUp();
    Entity& boot = engine->CreateEntity("boot");
    boot.Add<StandardAssets::SA>();
    engine->CreateEntity("Game").Add<GameManager>();
    boot.Get<StandardAssets::SA>()->Own(GameManager::onWin.Subscribe([this] { ++wins; }));

    mover->_forwardSpeed = 10.0f;
    // Entry k holds k + 1 slots; slot j of it at (j - k / 2, 0, -j - k / 10).
    for (int k = 0; k < 10; ++k) {
      CarManager::Positions formation{"List " + std::to_string(k + 1), {}};
      for (int j = 0; j <= k; ++j)
        formation.positions.push_back({static_cast<float>(j) - 0.5f * static_cast<float>(k), 0.0f,
                                       -static_cast<float>(j) - 0.1f * static_cast<float>(k)});
      convoy->positions.push_back(formation);
    }

    for (int i = 0; i < 6; ++i)
      enemyTemplates[static_cast<size_t>(i)] = {"Enemy" + std::to_string(i + 1), [i](Entity& root) {
                                                  root.SetLayer(kEnemyLayer);
                                                  root.Add<Collider>(Collider::Box{{0, 0.5f, 0}, {1, 1, 1.5f}});
                                                  root.Add<PhysicsBody>(1.0f, true);
                                                  HitFlash& flash = root.Add<HitFlash>();
                                                  Enemy& enemy = root.Add<Enemy>();
                                                  enemy.health = 10 * (i + 1);
                                                  enemy.reward = i + 1;
                                                  enemy.highlight = &flash;
                                                  root.Add<ShownRecorder>();
                                                  Entity& bar = root.engine().CreateEntity("Bar", &root.node());
                                                  bar.Add<HealthBar>().fillBar1 = &bar.Add<UiImage>();
                                                }};
    bossTemplate = {"Boss", [](Entity& root) {
                      root.SetLayer(kEnemyLayer);
                      root.Add<Collider>(Collider::Box{{0, 1, 0}, {2.5f, 2, 4.5f}});
                      root.Add<PhysicsBody>(5.0f, true);
                      Boss& boss = root.Add<Boss>();
                      boss.bossName = "IRON TEST";
                      boss.health = 100;
                      boss.highlight = &root.Add<HitFlash>();
                    }};
    enemies = &engine->CreateEntity("Enemy Manager").Add<EnemyManager>();
    for (const Template& t : enemyTemplates) enemies->enemyTemplates.push_back(&t);
    enemies->bossTemplates.push_back(&bossTemplate);
    enemies->speed = 5.0f;
    enemies->followOffset = 8.0f;
    enemies->leftRightLimit = {-2.0f, 2.0f};
    enemies->obstacleMask = LayerBits::Of(kObstacleLayer);
    enemies->obstacleDodgeDistance = 10.0f;

    Entity& hudEntity = engine->CreateEntity("HUD");
    hud = &hudEntity.Add<UIManager>();
    Entity& counter = engine->CreateEntity("KillCounter", &hudEntity.node());
    hud->killCounterUI = &counter;
    hud->killedEnemyText = &engine->CreateEntity("Killed", &counter.node()).Add<TextLabel>();
    hud->totalEnemyText = &engine->CreateEntity("Total", &counter.node()).Add<TextLabel>();
    Entity& barEntity = engine->CreateEntity("BossBar", &hudEntity.node());
    bossBar = &barEntity.Add<HealthBar>();
    bossBar->fillBar1 = &barEntity.Add<UiImage>();
    hud->bossHealthBar = bossBar;
    hud->bossNameText = &engine->CreateEntity("BossName", &barEntity.node()).Add<TextLabel>();
    barEntity.SetActive(false);

    Entity& sign = engine->CreateEntity("Warning");
    warning = &sign.Add<WarningScript>();
    warning->image = &engine->CreateEntity("Warning Image", &sign.node());
    warning->image->SetActive(false);

    money = &engine->CreateEntity("Money").Add<MoneyManager>();
    numbers = &engine->CreateEntity("Numbers").Add<DamageIndicator>();
    numbers->prefText = &numberTemplate;
    numbers->count = 4;
  }

  static Stage Of(std::vector<EnemyType> types) { return Stage{std::move(types), {}}; }
  static std::vector<Stage> Stages(std::vector<int> sizes) {
    std::vector<Stage> out;
    for (int n : sizes) out.push_back(Of(std::vector<EnemyType>(static_cast<size_t>(n), EnemyType::Enemy1)));
    return out;
  }

  // A level template's director with these stages, after the level's first frame.
  LevelManager& Level(std::vector<Stage> stages, BossType boss = BossType::None, float spawnDistance = 30.0f,
                      float obstacleSpacing = 3.0f) {
    LevelManager& director = engine->CreateEntity("Level").Add<LevelManager>();
    director.stages = std::move(stages);
    director.bossType = boss;
    director.spawnDistance = spawnDistance;
    director.obstacleSpacing = obstacleSpacing;
    Frames(1);
    return director;
  }
  // The run starts as the game manager starts it: the run state, then the director.
  void StartRun(LevelManager& director) {
    StandardAssets::SA::StartGame(true);
    director.Play();
  }
  // Every enemy of the stage takes a fatal hit, in list order.
  static void ClearStage(LevelManager& director, size_t stage) {
    const std::vector<Enemy*> living = director.stages[stage].enemies;
    for (Enemy* e : living) e->OnDamage(e->health);
  }
  static bool Shown(const Behaviour& b) { return b.entity().activeInHierarchy(); }
  // The floating number shown last: its text and where it stands.
  std::string LastNumber() const {
    const DamageTextScript* last = LastText();
    return last != nullptr ? last->entity().FindChild("Label")->Get<TextLabel>()->text() : "";
  }
  const DamageTextScript* LastText() const {
    if (numbers->index == 0 || numbers->damageTexts.empty()) return nullptr;
    return numbers->damageTexts[static_cast<size_t>(numbers->index - 1) % numbers->damageTexts.size()];
  }
  float ConvoyZ() const { return anchor->node().position().z; }
};
