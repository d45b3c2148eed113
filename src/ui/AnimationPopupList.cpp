/*
 * Reveals the groups of parentList one after another: showing a group advances currentIndex and
 * starts a timer whose callback shows the next one. A break point halts that chain, leaving
 * currentIndex on its group and adding the list to the shared breakPoints stack.
 * RemoveLastBreakPoint takes up the list on top of the stack again.
 */
#include "ui/AnimationPopupList.h"

#include <algorithm>

#include "framework/SA.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

using StandardAssets::SA;

void AnimationPopupList::AddBreakPoint() { breakPoints.value().push_back(this); }

void AnimationPopupList::RemoveBreakPoint() {
  // A list that is inactive now shows nothing here; its next OnEnable starts from the index
  // already raised.
  if (entity().activeInHierarchy()) ActivateElement();
}

void AnimationPopupList::RemoveLastBreakPoint() {
  std::vector<AnimationPopupList*>& stopped = breakPoints.value();
  if (stopped.empty()) return;
  AnimationPopupList* last = stopped.back();
  // The list stopped with currentIndex still on the break point, so without this step it would
  // show the same group and stop again.
  ++last->currentIndex;
  last->RemoveBreakPoint();
  // The step above may have stopped the same list again, appending it: the entry
  // taken out is the last one as it is now.
  stopped.pop_back();
}

void AnimationPopupList::OnEnable() {
  if (onlyAnimationList)
    ActivateElementOld();
  else
    ActivateElement();
}

void AnimationPopupList::OnDisable() {
  StopAllRoutines();
  if (onlyAnimationList) {
    DisableAllChildrenOld();
    currentIndex = 0;
  } else {
    // The index is kept and groups already activated stay switched on, so enabling the list again
    // carries on where it stood.
    DisableAllChildren();
  }
}

// Erases every entry of this list, since it can be stacked more than once and a leftover pointer
// would dangle.
void AnimationPopupList::OnDestroy() { std::erase(breakPoints.value(), this); }

void AnimationPopupList::ActivateElementOld() {
  if (currentIndex >= static_cast<int32_t>(parentList.childList.size())) return;
  Show(parentList.childList[static_cast<size_t>(currentIndex)]);
  ++currentIndex;
  StartTimer();
}

void AnimationPopupList::ActivateElement() {
  // Past the last group no timer is started, which ends the chain; an empty list ends here at
  // once.
  if (currentIndex >= static_cast<int32_t>(parentList.childList.size())) return;
  ChildList& group = parentList.childList[static_cast<size_t>(currentIndex)];
  const bool stop = group.isBreakPoint;
  group.activated = true;
  Show(group);
  if (stop) {
    AddBreakPoint();
    Log::Info("ret");
    return;
  }
  ++currentIndex;
  StartTimer();
}

void AnimationPopupList::DisableAllChildrenOld() {
  for (const ChildList& group : parentList.childList) Hide(group);
}

void AnimationPopupList::DisableAllChildren() {
  for (const ChildList& group : parentList.childList)
    if (!group.activated) Hide(group);
}

void AnimationPopupList::Show(const ChildList& group) {
  for (Entity* e : group.child) {
    if (e == nullptr)
      Log::Warning("SA: AnimationPopupList - Null Entity");
    else
      e->SetActive(true);
  }
}

// A missing entity is passed over in silence here: the show that came before
// has already named it.
void AnimationPopupList::Hide(const ChildList& group) {
  for (Entity* e : group.child)
    if (e != nullptr) e->SetActive(false);
}

void AnimationPopupList::StartTimer() { StartRoutine(SA::Timer(kStepSeconds, [this] { ActivateElement(); })); }
