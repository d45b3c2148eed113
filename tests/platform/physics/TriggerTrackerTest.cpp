#include "platform/physics/TriggerTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace {

class Hears : public Behaviour {
 public:
  explicit Hears(std::vector<std::string>& journal) : journal_(journal) {}

 protected:
  void OnTriggerEnter(Collider& other) override { journal_.push_back(entity().name() + "<" + other.entity().name()); }

 private:
  std::vector<std::string>& journal_;
};

}  // namespace

// Without a physics world: the tracker is fed what a world's tests would report.
TEST(TriggerTracker, PairsThatDidNotMoveKeepTheirLastAnswerAndEnterOnlyWhenNew) {
  Engine engine;
  std::vector<std::string> journal;
  Entity& zoneEntity = engine.CreateEntity("zone");
  Collider& zone = zoneEntity.Add<Collider>(Collider::Box{{}, {1, 1, 1}}, true);
  zoneEntity.Add<Hears>(journal);
  Entity& carEntity = engine.CreateEntity("car");
  Collider& car = carEntity.Add<Collider>(Collider::Sphere{{}, 0.5f}, false);
  carEntity.Add<Hears>(journal);

  enum class Report { touching, kept, nothing };
  struct Pass {
    Report report;
    int touchingAfter;
    std::vector<std::string> heard;
  };
  const Pass passes[] = {
      {Report::touching, 1, {"zone<car", "car<zone"}},  // new: both hear it, lower serial first
      {Report::kept, 1, {}},                            // unmoved and touching: no second enter
      {Report::touching, 1, {}},                        // tested again, still touching
      {Report::nothing, 0, {}},                         // apart
      {Report::kept, 0, {}},                            // unmoved and apart: stays apart
      {Report::touching, 1, {"zone<car", "car<zone"}},  // touching again: a new enter
  };
  TriggerTracker tracker;
  int n = 0;
  for (const Pass& p : passes) {
    SCOPED_TRACE("pass " + std::to_string(++n));
    tracker.BeginPass();
    if (p.report == Report::touching) {
      tracker.Touching(zone, car);
      tracker.Touching(zone, car);  // a second contact point of the same pair
    }
    if (p.report == Report::kept) tracker.KeepLastAnswer(zone, car);
    tracker.EndPass();
    journal.clear();
    tracker.DispatchEnters();
    EXPECT_EQ(static_cast<int>(tracker.touchingPairs()), p.touchingAfter);
    EXPECT_EQ(journal, p.heard);
  }
}
