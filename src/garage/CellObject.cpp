/*
 * Carries a token through a drag and decides where it comes to rest. Beginning a drag takes the
 * grid's single drag slot and frees the token's cells; each move updates the held position, which
 * Update writes to the node, and asks the grid for the cells below. Place then either claims the
 * new cells or returns to the old ones, offering a merge if another token is in the way.
 */
#include "garage/CellObject.h"

#include "convoy/DeltaScript.h"
#include "garage/GridCell.h"
#include "garage/MergeManager.h"
#include "platform/core/Node.h"

void CellObject::Awake() { tr = &node(); }

void CellObject::Start() {
  _moveVector = tr->localPosition();
  _lastPosition = tr->localPosition();
}

void CellObject::Update() {
  if (draggingThis) tr->SetLocalPosition(_moveVector);
}

int CellObject::FootprintCount() const { return static_cast<int>(cellSize.x) * static_cast<int>(cellSize.y); }

void CellObject::Add(const std::vector<GridCell*>& cells) {
  currentCells = cells;
  for (GridCell* cell : currentCells) cell->cellObject = this;
}

void CellObject::SetCells(CellObject* holder) {
  for (GridCell* cell : currentCells) cell->cellObject = holder;
}

void CellObject::GoBack() {
  tr->SetLocalPosition(_lastPosition);
  SetCells(this);
}

void CellObject::OnBeginDrag(const PointerEventData& data) {
  MergeManager* grid = MergeManager::scr.get();
  if (grid == nullptr || grid->draggingObject) return;
  dragPointer_ = data.pressPosition;
  _moveVector.z -= kPickUpPullBack;
  // Only the marks on the cells are cleared. currentCells keeps the list, which is how GoBack can
  // claim the same cells again.
  SetCells(nullptr);
  grid->draggingObject = true;
  draggingThis = true;
}

void CellObject::OnDrag(const PointerEventData& data) {
  if (!draggingThis) return;
  MergeManager& grid = *MergeManager::scr;
  // The travel since the last step, not this frame's delta: the step comes
  // with the move, before the frame measures it, and moves may be frames apart.
  const Vec2 travel = DeltaScript::Scaled(data.position - dragPointer_);
  dragPointer_ = data.position;
  const Vec3 p = tr->localPosition();
  // Vertical pointer travel becomes movement along z, while the height stays fixed.
  _moveVector = Vec3(p.x + travel.x * grid.slipMultiplier, kHoldHeight, p.z + travel.y * grid.slipMultiplier);
  grid.GetCells(*this, tempCells);
  // A partial find does not replace the last whole one: a 1 by 2 token needs 2 cells, so a step
  // that finds 1 keeps the earlier pair as the place to settle.
  if (static_cast<int>(tempCells.size()) >= FootprintCount()) belowCells = tempCells;
}

void CellObject::OnEndDrag(const PointerEventData& /*data*/) {
  if (draggingThis) Place();
}

void CellObject::OnDrop(const PointerEventData& /*data*/) {}

void CellObject::Place() {
  draggingThis = false;
  MergeManager* grid = MergeManager::scr.get();
  if (grid != nullptr) grid->draggingObject = false;
  if (grid == nullptr || static_cast<int>(belowCells.size()) < FootprintCount()) {
    GoBack();
    return;
  }
  tr->SetLocalPosition(grid->MidPoint(belowCells));
  for (size_t i = 0; i < belowCells.size(); ++i) {
    CellObject* holder = belowCells[i]->cellObject;
    CellObject* own = i < currentCells.size() ? currentCells[i]->cellObject : nullptr;
    // This token's own cells were freed when the drag began, so a holder found here is another
    // token. The first one met decides the drop.
    if (holder != nullptr && holder != own) {
      dropCell_ = holder;
      // The token is back on its cells and dropCell_ is set before the event, so listeners see a
      // consistent grid and can ask DropCell for the other token.
      GoBack();
      dropEvent.Invoke();
      // Still shown: the merge did not take it.
      if (entity().activeSelf()) grid->TellRefusedDrop(*this, *holder);
      else grid->TokensMoved();
      return;
    }
  }
  _lastPosition = tr->localPosition();
  // The old cells need no freeing here, since the drag's start did that; SetCells then marks the
  // new ones.
  currentCells = belowCells;
  SetCells(this);
  grid->TokensMoved();
}
