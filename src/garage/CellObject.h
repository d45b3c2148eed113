#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EventHook.h"
#include "platform/input/PointerHandlers.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

class GridCell;
class Node;

// A car's token on the merge grid. Dragged with one finger it is lifted to
// height 1 and follows the pointer's travel while the grid's rays report the
// cells under its footprint. Each drag step moves it by the pointer's travel
// since the previous step (since the press for the first), however many frames
// apart the moves come. Released, it settles on the free cells under it;
// released over another token it goes back to its cells and raises dropEvent
// (the merge); released where no whole footprint was found it goes back.
// Only one token is dragged at a time (MergeManager::draggingObject).
class CellObject : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IDropHandler {
 public:
  Node* tr = nullptr;   // own node
  Vec3 _lastPosition;   // local position where the token rests
  Vec2 cellSize{1, 2};  // footprint in cells: x across, y along z
  Vec3 _moveVector;     // local position at which the token is held while dragged
  std::vector<GridCell*> currentCells;  // the cells it holds, in the order found
  std::vector<GridCell*> belowCells;    // the last whole footprint found while dragged
  std::vector<GridCell*> tempCells;     // the cells under it at the latest drag step
  EventHook dropEvent;                  // released over another token
  bool draggingThis = false;

  // The token this one was last released over.
  CellObject* DropCell() const { return dropCell_; }

  // Takes the cells as its own and marks each as held by this token.
  void Add(const std::vector<GridCell*>& cells);
  // Every cell of currentCells gets holder (none frees them).
  void SetCells(CellObject* holder);
  void GoBack();

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void OnDrop(const PointerEventData& data) override;

  // How far the held token is drawn back along z when a drag begins, and how high it is lifted.
  static constexpr float kPickUpPullBack = 1.25f;
  static constexpr float kHoldHeight = 1.0f;

 protected:
  void Awake() override;
  // Records where the grid placed it as its resting place.
  void Start() override;
  // Holds the dragged token at _moveVector.
  void Update() override;

 private:
  int FootprintCount() const;
  void Place();

  CellObject* dropCell_ = nullptr;
  Vec2 dragPointer_;  // pixels: the pointer at the last drag step
};
