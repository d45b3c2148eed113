/*
 * Turns the contacts reported during one pass into the pairs that are new since the pass before,
 * then tells the behaviours on both sides. Contacts gather unsorted in found_; EndPass sorts them,
 * compares them with touching_ and swaps the two lists, so touching_ holds the last pass's answer
 * until then.
 */
#include "platform/physics/TriggerTracker.h"

#include <algorithm>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

TriggerTracker::TriggerTracker() {
  touching_.reserve(256);
  found_.reserve(256);
  enters_.reserve(64);
  listeners_.reserve(16);
}

// Puts the lower serial in the high half of the key, so serials 7 and 3 give (3 << 32) | 7
// whichever comes first. This needs serials that fit in 32 bits.
TriggerTracker::Pair TriggerTracker::MakePair(Collider* a, Collider* b) {
  if (b->serial() < a->serial()) std::swap(a, b);
  return {(uint64_t{a->serial()} << 32) | b->serial(), a, b};
}

// The binary search relies on touching_ being sorted by key, as EndPass leaves it.
bool TriggerTracker::WasTouching(uint64_t key) const {
  auto at = std::lower_bound(touching_.begin(), touching_.end(), key,
                             [](const Pair& t, uint64_t k) { return t.key < k; });
  return at != touching_.end() && at->key == key;
}

uint64_t TriggerTracker::BeginPass() {
  found_.clear();
  return nextPass_++;
}

void TriggerTracker::KeepLastAnswer(Collider& trigger, Collider& other) {
  const Pair pair = MakePair(&trigger, &other);
  // A pair not carried over here would drop out of touching_ at the swap and later count as a new
  // enter.
  if (WasTouching(pair.key)) found_.push_back(pair);
}

void TriggerTracker::Touching(Collider& trigger, Collider& other) {
  const Pair pair = MakePair(&trigger, &other);
  // Contacts of one pair arrive together; the rest is sorted out at the end.
  if (found_.empty() || found_.back().key != pair.key) found_.push_back(pair);
}

void TriggerTracker::EndPass() {
  auto byKey = [](const Pair& a, const Pair& b) { return a.key < b.key; };
  auto sameKey = [](const Pair& a, const Pair& b) { return a.key == b.key; };
  std::sort(found_.begin(), found_.end(), byKey);
  found_.erase(std::unique(found_.begin(), found_.end(), sameKey), found_.end());
  enters_.clear();
  // Both lists are sorted, so one forward walk finds the new pairs: touching 2, 5, 9 against found
  // 2, 7, 9 leaves 7.
  size_t j = 0;
  for (const Pair& pair : found_) {
    while (j < touching_.size() && touching_[j].key < pair.key) ++j;
    if (j < touching_.size() && touching_[j].key == pair.key) continue;
    enters_.push_back(pair);
  }
  std::swap(touching_, found_);
}

void TriggerTracker::Forget(const Collider& collider) {
  const Collider* c = &collider;
  // Erasing keeps the order of the rest, which WasTouching needs.
  std::erase_if(touching_, [c](const Pair& t) { return t.first == c || t.second == c; });
  // Entries are blanked rather than erased because DispatchEnters is walking enters_ by index.
  if (dispatching_)
    for (Pair& t : enters_)
      if (t.first == c || t.second == c) t.first = t.second = nullptr;
}

void TriggerTracker::DispatchEnters() {
  if (enters_.empty()) return;
  dispatching_ = true;
  for (size_t i = 0; i < enters_.size(); ++i) {
    for (int side = 0; side < 2; ++side) {
      const Pair pair = enters_[i];
      if (pair.first == nullptr) break;  // one of the two left the world
      Collider& hearer = side == 0 ? *pair.first : *pair.second;
      Collider& other = side == 0 ? *pair.second : *pair.first;
      // A snapshot: behaviours added meanwhile hear the next enter, destroyed
      // ones stay in memory until the end of the frame and are skipped.
      listeners_.clear();
      for (const auto& b : hearer.entity().behaviours()) listeners_.push_back(b.get());
      for (Behaviour* b : listeners_) {
        // The handler just called may have led to Forget, so the entry is read again before each
        // behaviour.
        if (enters_[i].first == nullptr) break;
        if (b->alive() && b->live_) b->OnTriggerEnter(other);
      }
    }
  }
  enters_.clear();
  dispatching_ = false;
}
