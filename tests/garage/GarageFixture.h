#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "convoy/DeltaScript.h"
#include "convoy/MovementController.h"
#include "convoy/SettingsScript.h"
#include "framework/SA.h"
#include "garage/CellObject.h"
#include "garage/GridCell.h"
#include "garage/MergeManager.h"
#include "platform/core/Log.h"
#include "platform/camera/Screen.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/FrameworkFixture.h"

// A game scene reduced to the garage and the convoy: a real physics world, a
// merge grid whose cells carry colliders on their own layer, one token template
// per car type (the merge chain MachineGun -> MachineGun2 -> FlameThrower ->
// Rocket -> Plasma, Plasma the last), a convoy manager on a movement anchor and
// a pointer-delta source. The framework's services are there too, so a lost run
// can end through the real game manager.
class GarageFixture : public FrameworkFixture {
 protected:
  using Car = Vantor::CarSystem::Car;
  using CarManager = Vantor::CarSystem::CarManager;
  using CarTypes = CarManager::CarTypes;

  static constexpr int kCellLayer = 8;
  static constexpr int kCarLayer = 9;
  static constexpr int kTypes = 5;

  Template cellTemplate;
  std::array<Template, kTypes> carTemplates;
  MergeManager* grid = nullptr;
  CarManager* convoy = nullptr;
  MovementController* mover = nullptr;
  DeltaScript* delta = nullptr;
  Entity* anchor = nullptr;

  void SetUp() override {
    FrameworkFixture::SetUp();
    engine->AddSubsystem(std::make_unique<PhysicsWorld>());
    StandardAssets::SA::SaveData = std::make_unique<StandardAssets::SaveData>();

    cellTemplate = {"Cell", [](Entity& root) {
                      root.SetLayer(kCellLayer);
                      root.Add<Collider>(Collider::Box{{}, {1.0f, 0.1f, 1.0f}});
                      root.Add<GridCell>();
                    }};
    for (int i = 0; i < kTypes; ++i) {
      const auto type = static_cast<CarTypes>(i);
      const auto next = i + 1 < kTypes ? static_cast<CarTypes>(i + 1) : CarTypes::empty;
      carTemplates[static_cast<size_t>(i)] = {"Car" + std::to_string(i + 1), [type, next](Entity& root) {
                                                root.SetLayer(kCarLayer);
                                                root.Add<Collider>(Collider::Box{{}, {0.8f, 0.5f, 1.8f}});
                                                Car& car = root.Add<Car>();
                                                car.health = 100;
                                                car.carType = type;
                                                car.upgradeType = next;
                                                CellObject& token = root.Add<CellObject>();
                                                token.cellSize = {1, 2};
                                                token.dropEvent.AddListener([&car] { car.Upgrade(); });
                                              }};
    }

    Entity& gridEntity = engine->CreateEntity("Merge Grid");
    grid = &gridEntity.Add<MergeManager>();
    grid->gridCellTemplate = &cellTemplate;
    grid->gridCount = {5, 4};
    grid->cellSize = {1, 1};
    grid->slipMultiplier = 1.0f;
    grid->layerMask = LayerBits::Of(kCellLayer);
    for (const Template& t : carTemplates) grid->cellObjectTemplates.push_back(&t);

    anchor = &engine->CreateEntity("Convoy");
    mover = &anchor->Add<MovementController>();
    convoy = &anchor->Add<CarManager>();
    convoy->movementController = mover;
    for (const Template& t : carTemplates) convoy->cellObjectTemplates.push_back(&t);
    engine->CreateEntity("Convoy Middle", &anchor->node());

    delta = &engine->CreateEntity("Delta").Add<DeltaScript>();
    grid->PrepareGrid({5, 4});
  }

  // A token of that type on cells[first] and cells[first + 1].
  CellObject& PlaceOn(CarTypes type, int first) {
    std::vector<GridCell*> onCells = {grid->cells[static_cast<size_t>(first)], grid->cells[static_cast<size_t>(first + 1)]};
    grid->AddObject(&carTemplates[static_cast<size_t>(type)], &onCells);
    return *grid->objects.back();
  }
  // Index of a cell in the grid's list, -1 for none.
  int IndexOf(const GridCell* cell) const {
    for (size_t i = 0; i < grid->cells.size(); ++i)
      if (grid->cells[i] == cell) return static_cast<int>(i);
    return -1;
  }
  std::vector<int> CellsOf(const CellObject& token) const {
    std::vector<int> out;
    for (const GridCell* c : token.currentCells) out.push_back(IndexOf(c));
    return out;
  }
  static Car& CarOf(CellObject& token) { return *token.Get<Car>(); }

  // Drags handed straight to a token's pointer reactions, with the pointer
  // where each step puts it. After UseReferenceScreen (a 720 x 1280 screen and
  // the pointer scale computed for it) 100 pixels of travel are one world unit
  // of token travel (sensitivity 0.01, slip multiplier 1).
  static constexpr float kPixelsPerUnit = 100.0f;
  PointerEventData pointer;

  void UseReferenceScreen() {
    Screen::SetSize(720, 1280);
    engine->CreateEntity("Settings").Add<SettingsScript>();
  }
  void Begin(CellObject& token) {
    pointer.pressPosition = pointer.position;
    token.OnBeginDrag(pointer);
  }
  // One drag step with this travel, then a frame so the token is held where it went.
  void Step(CellObject& token, float dx, float dz) {
    pointer.position += Vec2(dx, dz) * kPixelsPerUnit;
    token.OnDrag(pointer);
    Frames(1);
    token.OnDrag(pointer);  // a still step: the rays look from where it is now
  }
  void End(CellObject& token) { token.OnEndDrag(pointer); }
};
