/*
 * Describes which fields a template file may set on the convoy's behaviours and within what
 * limits, then registers those behaviours by name. The helper functions build one field table per
 * behaviour, and AddConvoy hands the tables to the registry. Most fields go straight into a
 * member; the game phases and the starting health run a function instead, because setting them has
 * to do something. The phase fields turn a list of call names into a subscription that drives the
 * MovementController during play.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "convoy/CarTypeNames.h"
#include "convoy/CarUpgrade.h"
#include "convoy/DeltaScript.h"
#include "convoy/Health.h"
#include "convoy/HealthBar.h"
#include "convoy/MovementController.h"
#include "convoy/RoadManager.h"
#include "convoy/SettingsScript.h"
#include "gameflow/GameManager.h"
#include "platform/effects/HitFlash.h"
#include "platform/ui/UiImage.h"

namespace registry {

namespace {

using namespace Vantor::CarSystem;
using namespace Vantor::HealthSystem;

// A car type by its name in the table of names, which holds one per value.
ValueReader<CarManager::CarTypes> CarType() {
  using C = CarManager::CarTypes;
  // Holds because empty is the last value: with empty at index 5 there must be 6 names. A type
  // added after empty, or without a name, stops the build here.
  static_assert(kCarTypeNames.size() == static_cast<size_t>(C::empty) + 1, "one name for every car type");
  std::vector<std::pair<std::string, C>> types;
  // The index becomes the enum value, so the names must stand in the same order as the enum. The
  // assertion checks their number, not their order.
  for (size_t i = 0; i < kCarTypeNames.size(); ++i)
    types.emplace_back(std::string(kCarTypeNames[i]), static_cast<C>(i));
  return Read::Choice<C>(std::move(types));
}

template <class C>
FieldTable<C> CarFields() {
  // The member pointers belong to Car, so C has to be Car or a class derived from it. One table
  // shape then serves both Car and CarUpgrade.
  return FieldTable<C>()
      .Add("health", &Car::health, Read::Integer(1, 1000000))
      .Add("carType", &Car::carType, CarType())
      .Add("upgradeType", &Car::upgradeType, CarType())
      .Add("highlight", &Car::highlight, Read::ComponentAt<HitFlash>())
      .Add("level", &Car::level, Read::Integer(0, 1000000));
}

FieldTable<HealthBar> HealthBarFields() {
  return FieldTable<HealthBar>()
      .Add("fillBar1", &HealthBar::fillBar1, Read::ComponentAt<UiImage>())
      .Add("fillBar2", &HealthBar::fillBar2, Read::ComponentAt<UiImage>());
}

FieldTable<CarManager> CarManagerFields() {
  // Static, so the nested table outlives this call and the reader built from it can go on using
  // it.
  static const FieldTable<CarManager::Positions> formation =
      FieldTable<CarManager::Positions>()
          .Add("name", &CarManager::Positions::name, Read::Text(kName))
          .Add("positions", &CarManager::Positions::positions, Read::ListOf(Position(), 64));
  // Both list limits multiply: 64 formations of 64 positions give at most 4096 positions for one
  // manager.
  return FieldTable<CarManager>()
      .Add("movementController", &CarManager::movementController, Read::ComponentAt<MovementController>())
      .Add("cellObjectTemplates", &CarManager::cellObjectTemplates, Read::ListOf(Read::TemplateName(), 16))
      .Add("positions", &CarManager::positions, Read::ListOf(Read::RecordOf(formation), 64))
      .Add("canAttack", &CarManager::canAttack, Read::Bool())
      .Add("keepStartPosition", &CarManager::keepStartPosition, Read::Bool());
}

// The game phases that start and stop the convoy, named with the calls they make:
// "onPlay": ["Run(true)", "LeftRight(true)"].
enum class MoverCall { RunOn, RunOff, SteerOn, SteerOff };
ValueReader<std::vector<MoverCall>> MoverCalls() {
  // The calls keep the order of the file, and a list of more than four is refused.
  return Read::ListOf(Read::Choice<MoverCall>({{"Run(true)", MoverCall::RunOn},
                                               {"Run(false)", MoverCall::RunOff},
                                               {"LeftRight(true)", MoverCall::SteerOn},
                                               {"LeftRight(false)", MoverCall::SteerOff}}),
                      4);
}
void BindPhase(MovementController& mover, Event<>& phase, const std::vector<MoverCall>& calls) {
  // The handler runs long after the file was read, so it holds its own copy of the calls. It
  // refers to the mover by reference, and therefore the subscription is given to that mover to
  // own: the handler must not outlive it.
  mover.Own(phase.Subscribe([&mover, calls] {
    for (MoverCall call : calls) {
      // The comparison also supplies the argument: RunOff enters this branch and gives Run(false),
      // while SteerOn skips it and gives LeftRight(true) below.
      if (call == MoverCall::RunOn || call == MoverCall::RunOff) mover.Run(call == MoverCall::RunOn);
      if (call == MoverCall::SteerOn || call == MoverCall::SteerOff) mover.LeftRight(call == MoverCall::SteerOn);
    }
  }));
}

FieldTable<MovementController> MovementControllerFields() {
  return FieldTable<MovementController>()
      .Set<std::vector<MoverCall>>("onPlay", MoverCalls(),
                                   [](MovementController& m, const std::vector<MoverCall>& calls) {
                                     // The phase events are static members of GameManager, shared
                                     // by the whole game, so each mover given a list adds its own
                                     // handler to the same event.
                                     BindPhase(m, GameManager::onPlay, calls);
                                   })
      .Set<std::vector<MoverCall>>("onEnd", MoverCalls(),
                                   [](MovementController& m, const std::vector<MoverCall>& calls) {
                                     BindPhase(m, GameManager::onEnd, calls);
                                   })
      .Add("run", &MovementController::run, Read::Bool())
      .Add("leftRight", &MovementController::leftRight, Read::Bool())
      .Add("limits", &MovementController::limits, Read::ListOf(Read::Vector2(-kFar, kFar), 64))
      .Add("forwardSpeed", &MovementController::_forwardSpeed, Read::Number(0, 1000))
      .Add("leftRightSpeed", &MovementController::_leftRigtSpeed, Read::Number(0, 1000))
      .Add("xOffset", &MovementController::xOffset, Read::Number(-kFar, kFar))
      .Add("zOffset", &MovementController::zOffset, Read::Number(-kFar, kFar))
      .Add("rotationSpeed", &MovementController::rotationSpeed, Read::Number(0, 1000))
      .Add("followSpeed", &MovementController::followSpeed, Read::Number(0, 1000))
      .Add("keySteerSpeed", &MovementController::keySteerSpeed, Read::Number(0, 1000));
}

FieldTable<RoadManager> RoadManagerFields() {
  return FieldTable<RoadManager>()
      .Add("target", &RoadManager::target, Read::NodeAt())
      .Add("roadLength", &RoadManager::roadLength, Read::Number(0, kFar))
      .Add("roads", &RoadManager::roads, Read::ListOf(Read::NodeAt(), 64));
}

}  // namespace

// The cars and their health, the convoy, its steering and the road: one line
// per behaviour, with the fields a template may set.
void AddConvoy(ComponentRegistry& r) {
  // Health takes its starting value through InitializeHealth, not a plain member write, so that
  // the behaviour can set itself up from it. The names given here are the ones template files use,
  // so renaming one breaks the files that mention it.
  r.Add<Car>("Car", CarFields<Car>())
      .Add<CarUpgrade>("CarUpgrade", CarFields<CarUpgrade>())
      .Add<Health>("Health", FieldTable<Health>().Set<int32_t>("startingHealth", Read::Integer(0, 1000000),
                                                               [](Health& h, const int32_t& v) { h.InitializeHealth(v); }))
      .Add<HealthBar>("HealthBar", HealthBarFields())
      .Add<CarManager>("CarManager", CarManagerFields())
      .Add<MovementController>("MovementController", MovementControllerFields())
      .Add<DeltaScript>("DeltaScript")
      .Add<SettingsScript>("SettingsScript")
      .Add<RoadManager>("RoadManager", RoadManagerFields());
}

}  // namespace registry
