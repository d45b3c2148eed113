#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Behaviour;
class Collider;

// The trigger bookkeeping of the physics world: which pairs of colliders (at
// least one of them a trigger) touch after each fixed step, which of those are
// new (the enters), and handing the enters to the behaviours of both entities.
// It knows nothing of the physics library behind it: the world runs the
// overlap tests and reports what they found.
//
// One pass per fixed step:
//   pass = BeginPass();
//   for each trigger, for each candidate its bounds meet:
//     a pair neither of whose colliders changed since the last pass keeps the
//     last answer (KeepLastAnswer, no test); any other pair is tested, and a
//     contact reported with Touching;
//   EndPass();         the enters: pairs touching now that did not last pass
//   DispatchEnters();
// A collider "changed" when it entered the world or moved at or after the pass
// number it carries (nextPass() at the time).
//
// Enters go out in the order of the pair's collider serials (lower first):
// every live behaviour of the lower-serial collider's entity hears
// OnTriggerEnter(other), then those of the other entity. A collider that
// leaves the world (Forget) leaves the tracking at once, also in the middle of
// a dispatch: what it would still have heard, or caused to be heard, is dropped.
class TriggerTracker {
 public:
  TriggerTracker();

  // Starts a pass; returns its number.
  uint64_t BeginPass();
  // The pair did not change: whatever the last pass found for it stands.
  void KeepLastAnswer(Collider& trigger, Collider& other);
  // The test found the two touching (repeated contacts of one pair are fine).
  void Touching(Collider& trigger, Collider& other);
  // Ends the pass: the enters are what it found that the last one did not.
  void EndPass();
  void DispatchEnters();
  // The collider left the world.
  void Forget(const Collider& collider);

  // The number the next pass will have.
  uint64_t nextPass() const { return nextPass_; }
  size_t touchingPairs() const { return touching_.size(); }

 private:
  // Two colliders; `first` has the lower serial, and the key orders pairs by both.
  struct Pair {
    uint64_t key;
    Collider* first;
    Collider* second;
  };
  static Pair MakePair(Collider* a, Collider* b);
  bool WasTouching(uint64_t key) const;

  std::vector<Pair> touching_;  // pairs touching after the last pass, by key
  std::vector<Pair> found_;     // scratch: this pass's pairs
  std::vector<Pair> enters_;    // this pass's new pairs, being dispatched
  std::vector<Behaviour*> listeners_;  // scratch: the behaviours hearing one enter
  uint64_t nextPass_ = 1;
  bool dispatching_ = false;
};
