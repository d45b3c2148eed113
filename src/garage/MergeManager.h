#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/LayerBits.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/physics/RaycastHit.h"

class CellObject;
class GridCell;
class TextLabel;
struct Template;

// The garage's merge grid: builds the cells of the level, finds the first free
// pair of cells for a new car, creates car tokens on cells, tells which cells
// lie under a token by casting rays down onto the cells' colliders, and keeps
// the list of tokens on the grid.
//
// The grid lies in this node's local space, centred on its origin: x across
// (columns), z in depth (+z is the front), cells at y = 0. Every token takes two
// neighbouring cells of one column. cells[column x rows + row].
class MergeManager : public Behaviour {
 public:
  static inline SceneSingleton<MergeManager> scr;

  const Template* gridCellTemplate = nullptr;
  std::vector<const Template*> cellObjectTemplates;  // what a purchase picks from
  Vec2 gridCount;  // x: columns, y: cells per column (must match the grid built)
  Vec2 cellSize{1, 1};  // world units: width along x, depth along z
  float slipMultiplier = 1.0f;  // pointer delta to token travel while dragging
  std::vector<GridCell*> cells;
  std::vector<CellObject*> objects;  // the tokens on the grid
  bool draggingObject = false;  // some token is being dragged
  bool isFull = false;          // the last purchase found no free pair
  TextLabel* dropMessage = nullptr;  // why a drop was refused; hidden while idle
  LayerBits layerMask;          // must contain the cells' collider layer
  std::vector<Ray> rays;        // scratch: one per footprint cell of the last query
  RaycastHit hit;               // scratch: the last ray's hit

  // Ray length for the footprint test; each ray starts half of it above the cell.
  static constexpr float kRayLength = 20.0f;

  void PrepareGrid(Vec2 gridSize);
  // A purchase: a random car on the first free pair. False when no car was
  // placed: a full grid (isFull set), or a missing or broken car template
  // (logged with its reason); the buyer then takes no coins.
  bool AddObject();
  // A restored car on the first free pair (isFull untouched).
  void AddObject(const Template* recipe);
  // A merged car on the given cells (none logs "Cells null").
  void AddObject(const Template* recipe, const std::vector<GridCell*>* onCells);
  // The first two free cells that follow each other in one column, or an empty list.
  std::vector<GridCell*> GetFirstEmptyCells(Vec2 footprint) const;
  // Whether a purchase would find a free pair now.
  bool HasFreePair() const { return !GetFirstEmptyCells(cellSize).empty(); }
  // A token settled, or a drop merged two: the add button follows whether a
  // pair is still free (a full grid shows it gray).
  void TokensMoved();
  // A token released over another one stayed where it was: the message near
  // the grid says why for kMessageSeconds. Nothing when the two cars could
  // merge (a gap in the data, which the merge logs).
  void TellRefusedDrop(const CellObject& dragged, const CellObject& target);
  // Why the cars on two tokens do not merge, or none when they do.
  static const char* RefusalOf(const CellObject& dragged, const CellObject& target);

  static constexpr const char* kMaxLevelText = "MAX LEVEL";
  static constexpr float kMessageSeconds = 1.0f;
  static constexpr const char* kNotTheSameCarText = "NOT THE SAME CAR";
  // The tokens among this node's active descendants, in hierarchy order.
  std::vector<CellObject*> getActiveCells() const;
  // The distinct cells under the token's footprint, in ray order.
  std::vector<GridCell*> GetCells(CellObject& cellObject);
  // The same into a reused list (the drag uses it every step).
  void GetCells(CellObject& cellObject, std::vector<GridCell*>& result);
  // Whether the whole footprint is over free cells: (ok, the cells, their midpoint).
  std::tuple<bool, std::vector<GridCell*>, Vec3> CheckCell(CellObject& cellObject);
  static Vec3 MidPoint(const std::vector<GridCell*>& of);
  static Vec3 MidPoint(const std::vector<Vec3>& of);
  void UpdateMultiplier(const std::string& x);

 protected:
  void Awake() override;
  // In a development build the Space key adds a car free of charge; a release
  // build ignores it (see DisableOnRelease for what decides the build type).
  // Hides the drop message once its time is up.
  void Update() override;

 private:
  void BuildRays(const CellObject& cellObject);
  // False (logged) when the template builds no token.
  bool PlaceToken(const Template& recipe, const std::vector<GridCell*>& onCells);

  float messageLeft_ = 0.0f;  // seconds the drop message still shows
};
