/*
 * Runs icon flights from a fixed pool and reports each landing through the caller's hook.
 * StartMove leads to Begin, at once or after a delay; Begin takes an icon and launches it, and
 * Update steps the icons and returns those that have landed. Until Start has made the pool, Begin
 * raises the hook immediately.
 */
#include "garage/UIMoveManager.h"

#include "garage/UIMover.h"
#include "platform/core/Engine.h"
#include "platform/core/EventHook.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/PoolFill.h"
#include "platform/core/Template.h"

void UIMoveManager::Start() {
  if (prefObject == nullptr || count < 1) {
    Log::Warning("UIMoveManager: no coin icon or a pool of no icons; coins arrive without flying");
    return;
  }
  movers.reserve(static_cast<size_t>(count));
  pool_ = std::make_unique<Pool<UIMover>>("coin icons", count, Pool<UIMover>::Full::reuseOldest,
                                          [this](int) { return MakeMover(); });
}

// Each icon made is also listed in `movers`, which is how Update reaches it; a failed one is not
// listed.
UIMover* UIMoveManager::MakeMover() {
  UIMover* mover = MakeFromTemplate<UIMover>(node(), *prefObject, {"UIMoveManager", "UIMover", "coins arrive without flying"});
  if (mover == nullptr) return nullptr;
  mover->Init();
  mover->node().SetLocalScale(Vec3::one());
  movers.push_back(mover);
  return mover;
}

void UIMoveManager::StartMove(Vec3 start, Vec3 end, float duration, float delay, EventHook* onReached) {
  if (delay != 0.0f) {
    StartRoutine(DelayedStart(start, end, duration, delay, onReached));
    return;
  }
  Begin(start, end, duration, onReached);
}

// The arguments are taken by value because the routine outlives the call that started it. The hook
// is held only by pointer and must live until the landing.
Routine UIMoveManager::DelayedStart(Vec3 start, Vec3 end, float duration, float delay, EventHook* onReached) {
  co_await WaitRealtime{delay};
  Begin(start, end, duration, onReached);
}

void UIMoveManager::Begin(Vec3 start, Vec3 end, float duration, EventHook* onReached) {
  UIMover* mover = pool_ != nullptr ? pool_->Take() : nullptr;
  if (mover == nullptr) {
    if (onReached != nullptr) onReached->Invoke();
    return;
  }
  mover->StartMove(start, end, duration, onReached);
  index += 1;
}

void UIMoveManager::Update() {
  if (pool_ == nullptr) return;
  // The loop stops at the count it started with; an icon that lands goes back
  // to the pool, unless its hook already sent it on a new flight.
  const size_t n = movers.size();
  for (size_t i = 0; i < n; ++i) {
    UIMover* m = movers[i];
    if (!m->active) continue;
    m->Move();
    // The hook runs inside Move, before this return, so the icon still counts as in use while the
    // hook may start another flight.
    if (!m->active && pool_->IsInUse(*m)) pool_->Return(*m);
  }
}

// Deals out one unit at a time, so 7 over 3 parts gives 3, 2, 2. A negative value leaves every
// part at 0.
std::vector<int> UIMoveManager::SplitValue(int count, int value) {
  std::vector<int> parts(static_cast<size_t>(count > 0 ? count : 0), 0);
  if (parts.empty()) return parts;
  for (int i = 0; i < value; ++i) parts[static_cast<size_t>(i % count)] += 1;
  return parts;
}
