#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Pool.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec3.h"

class EventHook;
class UIMover;
struct Template;

// Shows coin payments as coin icons flying to the counter. Owns a fixed pool of
// `count` icons made before the first frame, children of its own node, and
// hands them out in turn. When more flights run at once than there are icons,
// the icon that took off longest ago is restarted: its earlier flight never
// lands and never raises its hook.
class UIMoveManager : public Behaviour {
 public:
  static inline SceneSingleton<UIMoveManager> scr;

  // The coin icon, carrying a UIMover.
  const Template* prefObject = nullptr;
  // Size of the pool.
  int count = 0;
  // The pool's icons, in the order they were made.
  std::vector<UIMover*> movers;
  // Flights started so far.
  int index = 0;

  // One icon flies from start to end in `duration` seconds of unscaled time,
  // after `delay` seconds of unscaled time (the icon is chosen when the delay
  // is over), and raises onReached (if any; not owned) when it lands. Without
  // icons the coins arrive at once: onReached is raised straight away.
  void StartMove(Vec3 start, Vec3 end, float duration, float delay, EventHook* onReached);
  // `value` spread over `count` parts: element i is value ÷ count, plus 1 when
  // i < value modulo count. Empty for a count below 1.
  static std::vector<int> SplitValue(int count, int value);

 protected:
  void Awake() override { scr.Set(*this); }
  // Fills the pool.
  void Start() override;
  // Moves every flying icon, in the pool's order.
  void Update() override;

 private:
  void Begin(Vec3 start, Vec3 end, float duration, EventHook* onReached);
  Routine DelayedStart(Vec3 start, Vec3 end, float duration, float delay, EventHook* onReached);
  UIMover* MakeMover();

  std::unique_ptr<Pool<UIMover>> pool_;
};
