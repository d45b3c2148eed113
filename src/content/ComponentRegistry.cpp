/*
 * Builds the table that turns component and recipe names in template files into behaviours and
 * computed structure. MakeGameRegistry passes one registry through the part functions, then adds
 * the row recipe, and Game hands out the finished result.
 */
#include "content/ComponentRegistry.h"

#include "content/RegistryParts.h"
#include "content/RowRecipe.h"

namespace {

FieldTable<RowRecipe> RowFields() {
  using namespace registry;
  // CountsCopies lets the reader multiply the templates named in a row by the number of copies
  // that row makes.
  return FieldTable<RowRecipe>()
      .Add("template", &RowRecipe::copy, Read::TemplateName())
      .Add("count", &RowRecipe::count, Read::Integer(0, 1000))
      .Add("start", &RowRecipe::start, Position())
      .Add("step", &RowRecipe::step, Position())
      .Add("offsets", &RowRecipe::offsets, Read::ListOf(Position(), 64))
      .Add("mirrorX", &RowRecipe::mirrorX, Read::Bool())
      .CountsCopies(&RowRecipe::copies);
}

// Each part registers the behaviours of one folder of the game, in its own file
// (RegistryParts.h names them); the recipes of computed structure follow.
ComponentRegistry MakeGameRegistry() {
  ComponentRegistry r;
  registry::AddEngineBehaviours(r);
  registry::AddInterfacePieces(r);
  registry::AddFramework(r);
  registry::AddGameFlow(r);
  registry::AddPanels(r);
  registry::AddCameraAndEffects(r);
  registry::AddGarage(r);
  registry::AddConvoy(r);
  registry::AddWeapons(r);
  registry::AddStagesAndEnemies(r);
  registry::AddEffectsObstaclesAndPacks(r);
  registry::AddNumbersAndBanner(r);
  r.AddRecipe<RowRecipe>("Row", RowFields(), &RowRecipe::Build);
  return r;
}

}  // namespace

const ComponentRegistry& ComponentRegistry::Game() {
  // Built on the first call and unchanged afterwards, so Entry pointers kept by tree plans stay
  // valid.
  static const ComponentRegistry registry = MakeGameRegistry();
  return registry;
}
