// The run camera's framing, checked on a recorded run of ten cars replayed on
// a phone and on a tablet screen: every car of the convoy and the enemies that
// run in front of it (the stage once it has closed in, then the boss) are on
// screen and clear of the HUD at the top (level, kill counter, boss bar with
// its name, coin counter). The enemies checked are those within a car's
// weapon reach, and the boss once it keeps its distance. A frame of each moment is drawn offscreen and kept
// in the test's temporary folder when the check fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/ObstacleManager.h"
#include "app/EngineSetup.h"
#include "app/HeadlessLoop.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/RunState.h"
#include "app/ScreenshotRun.h"
#include "combat/Boss.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/weapons/Weapon.h"
#include "content/ResourceLoader.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "framework/FadeScript.h"
#include "framework/SaveFile.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mat4.h"
#include "platform/math/Random.h"
#include "platform/render/GlContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/InterfaceRoot.h"
#include "support/ScreenRect.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using StandardAssets::SaveData;
using StandardAssets::SaveFile;
using Vantor::CarSystem::Car;
using Vantor::CarSystem::CarManager;
using Vantor::WeaponSystem::Weapon;

namespace {

struct ScreenSize {
  int width;
  int height;
};

// The framing of the whole convoy is looked at, from the recording to its
// replay: the shipped barrels may end cars, which would shorten it, so here
// they only break.
void BarrelsOnlyBreak() {
  if (ObstacleManager* obstacles = ObstacleManager::scr.get()) obstacles->obstacleDamage = 0;
}

// Ten cars: the longest convoy, four rows deep.
std::vector<uint8_t> TenCars() {
  SaveData record;
  record.level = 2;
  for (int32_t car : {0, 0, 0, 0, 3, 3, 2, 2, 4, 4}) record.cars.Add(car);
  return SaveFile::Encode(record);
}

std::unique_ptr<Engine> Boot(const fs::path& data, const std::vector<uint8_t>& save, ScreenSize size, uint32_t seed) {
  auto engine = std::make_unique<Engine>();
  Screen::SetSize(size.width, size.height);
  Random::Seed(seed);
  EXPECT_EQ(ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources"), 0);
  fs::create_directories(data);
  EXPECT_TRUE(AtomicFile::Replace((data / "save.data").string(), save));
  EngineSetup::Install(*engine, data.string());
  return engine;
}

bool InGarage(Engine& engine) {
  return engine.scenes().activeScene().buildIndex() == 1 && StandardAssets::FadeScript::fadeScript.exists() &&
         !StandardAssets::FadeScript::fadeScript->animate;
}

// A player boots into the garage, presses Return (the shown panel's main
// button: START) and lets the convoy drive through the level.
std::string Record(const fs::path& file, const fs::path& data, ScreenSize size) {
  const uint32_t seed = 5;
  std::unique_ptr<Engine> engine = Boot(data, TenCars(), size, seed);
  RecordingFormat::Start start;
  start.version = "framing";
  start.seed = seed;
  start.width = size.width;
  start.height = size.height;
  start.dpi = 96.0f;
  start.save = TenCars();
  std::string error;
  std::unique_ptr<InputRecorder> recorder = InputRecorder::Create(file.string(), start, &error);
  EXPECT_NE(recorder, nullptr) << error;
  if (recorder == nullptr) return {};
  recorder->Attach(*engine);
  InputSystem& input = InputSystem::Install(*engine);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      BarrelsOnlyBreak();
      recorder->BeforeStep(HeadlessLoop::kStepSeconds);
      engine->Step(HeadlessLoop::kStepSeconds);
    }
  };
  for (int i = 0; i < 900 && !InGarage(*engine); ++i) frames(1);
  EXPECT_TRUE(InGarage(*engine));
  frames(2);
  input.KeyDown(Key::Return);
  frames(2);
  input.KeyUp(Key::Return);
  for (int i = 0; i < 4000 && RunState::Of(*engine).phase != "win" && RunState::Of(*engine).phase != "lose"; ++i)
    frames(1);
  EXPECT_TRUE(recorder->Finish(&error)) << error;
  return file.string();
}

// The HUD at the top of the run, found by name.
std::vector<std::pair<std::string, Rect>> TopHud(Engine& engine) {
  std::vector<std::pair<std::string, Rect>> rects;
  auto add = [&](const char* name, const Entity* e) {
    if (std::optional<Rect> r = test::ScreenRectOf(e)) rects.emplace_back(name, *r);
  };
  add("KillCounter", engine.Find("KillCounter"));
  add("BossBar", engine.Find("BossBar"));
  add("BossName", engine.Find("BossName"));
  const Entity* levelPanel = engine.Find("Panel level");
  add("Level", levelPanel != nullptr ? levelPanel->FindChild("Level") : nullptr);
  add("CoinsFrame", engine.Find("CoinsFrame"));
  return rects;
}

bool Below(const Node& node, const Node& root) {
  for (const Node* n = &node; n != nullptr; n = n->parent())
    if (n == &root) return true;
  return false;
}

// The screen box of what is drawn of an entity: the corners of its renderers'
// primitives through the main camera. A shot in flight has left its car and is
// not part of it.
struct ScreenBox {
  float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
  bool behind = false;
  bool empty() const { return xMin > xMax; }
};

ScreenBox BoxOf(const Camera& camera, const Entity& e) {
  ScreenBox box;
  for (const MeshRenderer* r : MeshRenderer::all()) {
    if (!r->visible || !Below(r->node(), e.node())) continue;
    const Mat4 m = r->worldMatrix();
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
          const Vec3 s = camera.WorldToScreenPoint(m.MultiplyPoint({x, y, z}));
          if (s.z <= 0.0f) box.behind = true;
          box.xMin = std::min(box.xMin, s.x);
          box.xMax = std::max(box.xMax, s.x);
          box.yMin = std::min(box.yMin, s.y);
          box.yMax = std::max(box.yMax, s.y);
        }
  }
  return box;
}

// What is wrong with the framing of one thing; empty when it is framed.
std::string Misframed(const std::string& what, const ScreenBox& box, ScreenSize size,
                      const std::vector<std::pair<std::string, Rect>>& hud) {
  if (box.empty()) return what + " draws nothing";
  const std::string at = " (screen box x " + std::to_string(box.xMin) + ".." + std::to_string(box.xMax) + ", y " +
                         std::to_string(box.yMin) + ".." + std::to_string(box.yMax) + ")";
  if (box.behind || box.xMin < 0.0f || box.yMin < 0.0f || box.xMax > static_cast<float>(size.width) ||
      box.yMax > static_cast<float>(size.height))
    return what + " is not wholly on the screen" + at;
  for (const auto& [name, r] : hud)
    if (box.xMax > r.x && box.xMin < r.xMax() && box.yMax > r.y && box.yMin < r.yMax())
      return what + " is under " + name + at;
  return {};
}

}  // namespace

TEST(RunFraming, EveryCarAndTheEnemiesInFrontAreOnScreenAndClearOfTheHud) {
  static std::string why;
  static std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&why);
  for (const ScreenSize size : {ScreenSize{450, 800}, ScreenSize{1200, 1600}, ScreenSize{1080, 1920}, ScreenSize{1200, 600}}) {
    const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(screen);
    TempDir dir;
    const std::string file = Record(dir.path() / "run.jsonl", dir.path() / "recorded", size);
    InputReplay::Read read = InputReplay::FromFile(file);
    ASSERT_NE(read.replay, nullptr) << read.error;
    InputReplay& replay = *read.replay;
    std::unique_ptr<Engine> engine = Boot(dir.path() / "replayed", *replay.start().save, size, replay.start().seed);
    InputSystem& input = InputSystem::Install(*engine);

    // A picture of the moment, when there is GL to draw it with.
    std::vector<std::string> pictures;
    int64_t played = 0;
    auto draw = [&](const char* moment) {
      if (context == nullptr || played >= replay.frames()) return;
      context->MakeCurrent();
      RenderSystem::Install(*engine).drawing = true;
      const std::string png = ::testing::TempDir() + "run-framing-" + screen + "-" + moment + ".png";
      ScreenshotRun::Run(*engine, 1, png, &replay);
      ++played;
      pictures.push_back(png);
    };

    int runFrames = 0, stageFrames = 0, bossFrames = 0, carsChecked = 0;
    std::set<std::string> hudSeen;  // a HUD element that is never found checks nothing
    // The first fault of each car, of the enemies and of the boss, with its frame.
    std::map<std::string, std::string> faults;
    const char* faultNow = nullptr;  // drawn at the end of the frame
    auto check = [&](const std::string& what, const ScreenBox& box, const std::vector<std::pair<std::string, Rect>>& hud) {
      const std::string f = Misframed(what, box, size, hud);
      if (f.empty() || faults.count(what) != 0) return;
      faults[what] = "frame " + std::to_string(played) + ": " + f;
      faultNow = what == "the boss" ? "boss-fault" : what == "an enemy" ? "enemy-fault" : "car-fault";
    };
    while (played < replay.frames()) {
      engine->Step(replay.BeforeStep(input));
      ++played;
      const std::string phase = RunState::Of(*engine).phase;
      if (phase == "win" || phase == "lose") break;
      if (phase != "run") continue;
      BarrelsOnlyBreak();
      // The camera eases into the run view, and the cars, which set off one
      // after the other, catch up with their places: three seconds.
      if (++runFrames < 180) continue;
      const Camera& camera = *Camera::main();
      const auto hud = TopHud(*engine);
      for (const auto& [name, r] : hud) hudSeen.insert(name);
      const CarManager& convoy = *CarManager::scr;
      for (size_t i = 0; i < convoy.carList.size(); ++i)
        check("car " + std::to_string(i + 1), BoxOf(camera, convoy.carList[i]->entity()), hud);
      carsChecked = std::max(carsChecked, static_cast<int>(convoy.carList.size()));
      // The enemies a car can shoot at, and the boss once it keeps its distance in front.
      std::vector<const Weapon*> weapons;
      for (const Car* car : convoy.carList)
        if (const Weapon* w = car->entity().GetInChildren<Weapon>()) weapons.push_back(w);
      auto inReach = [&](Vec3 p) {
        return std::any_of(weapons.begin(), weapons.end(),
                           [&](const Weapon* w) { return (p - w->node().position()).magnitude() <= w->attackRange; });
      };
      const float convoyZ = convoy.node().position().z;
      const float follow = EnemyManager::scr->followOffset + 0.25f;
      std::vector<Enemy*> enemies;
      engine->FindAll(enemies);
      bool stage = false;
      for (const Enemy* e : enemies) {
        if (!inReach(e->node().position())) continue;
        stage = true;
        check("an enemy", BoxOf(camera, e->entity()), hud);
      }
      bool boss = false;
      if (Boss* b = engine->FindFirst<Boss>(); b != nullptr && b->node().position().z - convoyZ <= follow) {
        boss = true;
        check("the boss", BoxOf(camera, b->entity()), hud);
      }
      if (faultNow != nullptr) draw(faultNow);
      faultNow = nullptr;
      if (stage && ++stageFrames == 60) draw("stage");
      if (boss && ++bossFrames == 30) draw("boss");
    }
    EXPECT_EQ(carsChecked, 10);
    EXPECT_EQ(hudSeen, (std::set<std::string>{"BossBar", "BossName", "CoinsFrame", "KillCounter", "Level"}));
    EXPECT_GT(stageFrames, 60) << "no stage came in reach";
    EXPECT_GT(bossFrames, 30) << "the boss never closed in";
    for (const auto& [what, f] : faults) ADD_FAILURE() << f;
    if (HasFailure())
      for (const std::string& png : pictures) ADD_FAILURE() << "the picture: " << png;
  }
}
