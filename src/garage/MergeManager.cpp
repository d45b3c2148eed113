/*
 * Builds the merge grid, finds room on it for car tokens, and maps a token back to the cells
 * beneath it. PrepareGrid fills `cells` column by column, and GetFirstEmptyCells relies on that
 * order and on gridCount to find a pair. The AddObject overloads pass such a pair, or the caller's
 * own cells, to PlaceToken. GetCells and CheckCell work from a token's position down to cells
 * through BuildRays; they share `rays` and `hit`, so each query overwrites the results of the one
 * before.
 */
#include "garage/MergeManager.h"

#include <charconv>
#include <string>
#include <system_error>

#include "convoy/Car.h"
#include "framework/DisableOnRelease.h"
#include "garage/CellObject.h"
#include "garage/GridCell.h"
#include "garage/MoneyManager.h"
#include "platform/core/Engine.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/ui/TextLabel.h"

namespace {
const char* const kLayoutName = "Grid Layout";
}

void MergeManager::Awake() { scr.Set(*this); }

void MergeManager::Update() {
  // Calling AddObject directly, not through MoneyManager's CheckPrice, leaves the coins and the
  // purchase index as they were.
  if (Input::GetKeyDown(Key::Space) && !StandardAssets::DisableOnRelease::IsReleaseBuild()) AddObject();
  if (messageLeft_ > 0.0f) {
    messageLeft_ -= Time::deltaTime();
    if (messageLeft_ <= 0.0f && dropMessage != nullptr) dropMessage->entity().SetActive(false);
  }
}

// Can run again for another size. The tokens are gathered into a list before any is destroyed, so
// the walk over the children is finished by then, and both member lists are emptied because they
// would point at destroyed objects. gridCount is not written here and has to hold the same size.
void MergeManager::PrepareGrid(Vec2 gridSize) {
  Engine& engine = entity().engine();
  std::vector<CellObject*> tokens;
  entity().GetAllInChildren<CellObject>(tokens);
  for (CellObject* token : tokens) engine.DestroyImmediate(token->entity());
  objects.clear();
  cells.clear();
  if (Entity* old = entity().FindChild(kLayoutName)) engine.DestroyImmediate(*old);

  Entity& layout = engine.CreateEntity(kLayoutName, &node());
  // With no offset, turn or scale of its own, the layout shares the grid's local space, so
  // PlaceToken can give a token, a direct child of this node, the midpoint of its cells.
  layout.node().SetLocalPosition(Vec3::zero());
  layout.node().SetLocalRotation(Quat::identity());
  layout.node().SetLocalScale(Vec3::one());
  if (gridCellTemplate == nullptr) {
    Log::Error("MergeManager: no cell template; the grid has no cells");
    return;
  }
  int number = 0;
  for (int i = 0; i < gridSize.x; ++i) {
    for (int j = 0; j < gridSize.y; ++j) {
      Entity& cellEntity = engine.Instantiate(*gridCellTemplate, &layout.node());
      const float fi = static_cast<float>(i);
      const float fj = static_cast<float>(j);
      // Cell centres spread evenly about the origin: 3 columns of width 2 put x at 1 + (0 - 6 / 2)
      // = -2, then 0, then 2.
      cellEntity.node().SetLocalPosition(Vec3(cellSize.x * 0.5f + (fi * cellSize.x - gridSize.x * cellSize.x * 0.5f), 0.0f,
                                              cellSize.y * 0.5f + (fj * cellSize.y - gridSize.y * cellSize.y * 0.5f)));
      cellEntity.SetName("Cell " + std::to_string(++number));
      GridCell* cell = cellEntity.GetInChildren<GridCell>(true);
      if (cell == nullptr) {
        Log::Error("MergeManager: the cell template has no GridCell: " + gridCellTemplate->name);
        continue;
      }
      cells.push_back(cell);
    }
  }
}

// The footprint is ignored: a pair is always sought. A taken cell sets r to 0 and a new column
// restarts it at 1, so the last cell of one column never pairs with the first of the next. With 4
// cells per column and only indices 3, 4 and 5 free, index 3 gives r = 1, index 4 opens a column
// and gives 1 again, and index 5 gives 2, so the pair is 4 and 5.
std::vector<GridCell*> MergeManager::GetFirstEmptyCells(Vec2 /*footprint*/) const {
  int p = 0;  // position in the column
  int r = 0;  // free cells in a row
  for (size_t k = 0; k < cells.size(); ++k) {
    const bool newColumn = gridCount.y < static_cast<float>(p + 1);
    p = newColumn ? 1 : p + 1;
    if (cells[k]->cellObject != nullptr) {
      r = 0;
      continue;
    }
    r = newColumn ? 1 : r + 1;
    if (r >= 2) return {cells[k - 1], cells[k]};
  }
  return {};
}

// The button asks back through HasFreePair, so the cells must already show their new holders when
// this is called.
void MergeManager::TokensMoved() {
  if (MoneyManager* money = MoneyManager::scr.get()) money->addBtnSettings.ButtonGrayControl();
}

const char* MergeManager::RefusalOf(const CellObject& dragged, const CellObject& target) {
  using Vantor::CarSystem::Car;
  const Car* mine = dragged.Get<Car>();
  const Car* theirs = target.Get<Car>();
  if (mine == nullptr || theirs == nullptr) return nullptr;
  // The type is compared before the level, so two different cars report the type even when the
  // dragged one is at its top level.
  if (mine->carType != theirs->carType) return kNotTheSameCarText;
  if (mine->upgradeType == Vantor::CarSystem::CarManager::CarTypes::empty) return kMaxLevelText;
  return nullptr;
}

void MergeManager::TellRefusedDrop(const CellObject& dragged, const CellObject& target) {
  const char* why = RefusalOf(dragged, target);
  if (why == nullptr || dropMessage == nullptr) return;
  dropMessage->SetText(why);
  dropMessage->entity().SetActive(true);
  messageLeft_ = kMessageSeconds;
}

bool MergeManager::PlaceToken(const Template& recipe, const std::vector<GridCell*>& onCells) {
  Entity& tokenEntity = entity().engine().Instantiate(recipe, &node());
  CellObject* token = tokenEntity.Get<CellObject>();
  // Checked before the cells and `objects` are touched, so a template without a token leaves both
  // as they were.
  if (token == nullptr) {
    Log::Error("MergeManager: the car template has no CellObject: " + recipe.name);
    entity().engine().DestroyImmediate(tokenEntity);
    return false;
  }
  token->Add(onCells);
  tokenEntity.node().SetLocalPosition(MidPoint(onCells));
  objects.push_back(token);
  return true;
}

bool MergeManager::AddObject() {
  if (cellObjectTemplates.empty()) {
    // Nothing can be placed: the purchase fails as on a full grid, so no coins are taken.
    Log::Warning("MergeManager: no car templates to buy from");
    isFull = true;
    return false;
  }
  const int pick = Random::Range(0, static_cast<int>(cellObjectTemplates.size()));
  const Template* recipe = cellObjectTemplates[static_cast<size_t>(pick)];
  const std::vector<GridCell*> free = GetFirstEmptyCells(cellSize);
  if (free.empty()) {
    Log::Info("No empty cell");
    isFull = true;
    return false;
  }
  // Cleared before the template checks, so a failure below returns false with isFull false, unlike
  // a full grid.
  isFull = false;
  if (recipe == nullptr) {
    Log::Error("MergeManager: no car template at index " + std::to_string(pick) + " of the purchase list; no car is placed");
    return false;
  }
  return PlaceToken(*recipe, free);
}

void MergeManager::AddObject(const Template* recipe) {
  const std::vector<GridCell*> free = GetFirstEmptyCells(cellSize);
  if (free.empty()) {
    Log::Info("No empty cell");
    return;
  }
  if (recipe != nullptr) PlaceToken(*recipe, free);
}

void MergeManager::AddObject(const Template* recipe, const std::vector<GridCell*>* onCells) {
  if (onCells == nullptr) {
    Log::Info("Cells null");
    return;
  }
  if (recipe == nullptr) return;
  // Given cells are those of two cars that merged into this one.
  PlaceToken(*recipe, *onCells);
  Sound::Play(Sound::Effect::merge);
}

std::vector<CellObject*> MergeManager::getActiveCells() const {
  std::vector<CellObject*> tokens;
  entity().GetAllInChildren<CellObject>(tokens);
  return tokens;
}

void MergeManager::BuildRays(const CellObject& cellObject) {
  const Vec2 footprint = cellObject.cellSize;
  // Only the whole part of each side counts here, while the loops also run for a fraction: 1.5 by
  // 2 makes room for 2 rays but gives 4 passes, and the test on n drops the extra ones.
  rays.resize(static_cast<size_t>(static_cast<int>(footprint.x)) * static_cast<size_t>(static_cast<int>(footprint.y)));
  const Vec3 up = node().up();
  const Vec3 centre = cellObject.node().position();
  size_t n = 0;
  for (int a = 0; static_cast<float>(a) < footprint.x; ++a) {
    for (int b = 0; static_cast<float>(b) < footprint.y; ++b) {
      const Vec3 offset(cellSize.x * 0.5f + (static_cast<float>(a) * cellSize.x - cellSize.x * footprint.x * 0.5f), 0.0f,
                        cellSize.y * 0.5f + (static_cast<float>(b) * cellSize.y - cellSize.y * footprint.y * 0.5f));
      if (n < rays.size()) rays[n++] = Ray{centre + up * (kRayLength * 0.5f) + offset, up * -1.0f};
    }
  }
}

void MergeManager::GetCells(CellObject& cellObject, std::vector<GridCell*>& result) {
  result.clear();
  BuildRays(cellObject);
  for (const Ray& ray : rays) {
    // A miss only shortens the list here, whereas CheckCell fails on it.
    if (!Physics::Raycast(ray, kRayLength, layerMask, hit) || hit.node == nullptr) continue;
    GridCell* cell = hit.node->entity().Get<GridCell>();
    if (cell == nullptr) continue;
    bool seen = false;
    for (GridCell* c : result) seen = seen || c == cell;
    if (!seen) result.push_back(cell);
  }
}

std::vector<GridCell*> MergeManager::GetCells(CellObject& cellObject) {
  std::vector<GridCell*> result;
  GetCells(cellObject, result);
  return result;
}

std::tuple<bool, std::vector<GridCell*>, Vec3> MergeManager::CheckCell(CellObject& cellObject) {
  BuildRays(cellObject);
  std::vector<GridCell*> found;
  for (const Ray& ray : rays) {
    // A ray that hits nothing means that part of the footprint is off the grid, which fails the
    // whole check.
    if (!Physics::Raycast(ray, kRayLength, layerMask, hit)) return {false, {}, Vec3::zero()};
    GridCell* cell = hit.node != nullptr ? hit.node->entity().Get<GridCell>() : nullptr;
    if (cell == nullptr) continue;
    found.push_back(cell);
    // Any holder fails the check, the queried token included, so its own cells must be released
    // before it can fit over them.
    if (cell->cellObject != nullptr) return {false, {}, Vec3::zero()};
  }
  const Vec3 middle = MidPoint(found);
  return {true, std::move(found), middle};
}

// The list must not be empty, as its size is the divisor. Cells at z = -0.5 and 0.5 give 0.
Vec3 MergeManager::MidPoint(const std::vector<GridCell*>& of) {
  Vec3 sum;
  for (const GridCell* c : of) sum = sum + c->node().localPosition();
  return sum / static_cast<float>(of.size());
}

Vec3 MergeManager::MidPoint(const std::vector<Vec3>& of) {
  Vec3 sum;
  for (const Vec3& v : of) sum = sum + v;
  return sum / static_cast<float>(of.size());
}

void MergeManager::UpdateMultiplier(const std::string& x) {
  float value = 0.0f;
  const char* end = x.data() + x.size();
  auto [ptr, ec] = std::from_chars(x.data(), end, value);
  // The whole text must be a number: "0,5" stops at the comma, so it is refused and the old
  // multiplier stays.
  if (ec != std::errc() || ptr != end) {
    Log::Warning("MergeManager: not a number: " + x);
    return;
  }
  slipMultiplier = value;
}
