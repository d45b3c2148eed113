#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

// A fixed set of scene objects made before the first frame and handed out in
// turn (enemies, obstacles, health packs, particles, damage numbers, coin
// icons). T is an Entity or a behaviour; an item is shown and hidden through
// its entity's active flag, never created or destroyed during a run.
//
//   Pool<Enemy> enemies("Enemies", 40, Pool<Enemy>::Full::refuse, [&](int) {
//     return engine.Instantiate(enemyTemplate, holder).Get<Enemy>();
//   });
//   if (Enemy* e = enemies.Take()) {   // hidden: set every field it uses,
//     e->Reset(spawnPoint);            // place it,
//     e->entity().SetActive(true);     // then show it
//   }
//   enemies.Return(*e);                // hidden again, free for the next Take
//
// The constructor calls the factory `capacity` times and hides what it made.
// Items that are copies of a template come from MakeFromTemplate (PoolFill.h);
// a pool kept in a behaviour's own fields is filled by FillFromTemplate.
// Take hands out a hidden item, in turn (the one hidden longest first), in the
// state its last user left it: the caller re-initialises it before showing it
// (OnEnable then sees the new state).
// Return hides the item. What happens when every item is in use is chosen at
// construction:
//   grow         the factory makes one more (that allocates); the first growth
//                of the pool logs a warning that its capacity is too small;
//   reuseOldest  the item taken longest ago is hidden and handed out again
//                (its first user loses it: IsInUse cannot tell the two apart,
//                so such users let go of an item once it is hidden);
//   refuse       Take returns nullptr; a warning is logged once per run of
//                refusals (the next Return ends the run).
// Once made, Take and Return touch only the pool's fixed arrays: no heap
// allocation (growing excepted). Items belong to their scene and the pool to a
// behaviour of the same scene, so neither outlives the other in use.
template <class T>
class Pool {
  static_assert(std::is_same_v<T, Entity> || std::is_base_of_v<Behaviour, T>,
                "Pool holds entities or behaviours: it hides an item through its entity");

 public:
  enum class Full { grow, reuseOldest, refuse };
  using Factory = std::function<T*(int index)>;

  Pool(std::string name, int capacity, Full whenFull, Factory factory)
      : name_(std::move(name)), whenFull_(whenFull), factory_(std::move(factory)) {
    assert(capacity >= 0 && "Pool: the capacity cannot be negative");
    assert(factory_ && "Pool: give it a factory that makes one item");
    slots_.reserve(static_cast<size_t>(std::max(capacity, 0)));
    free_.reserve(slots_.capacity());
    byItem_.reserve(slots_.capacity());
    for (int i = 0; i < capacity; ++i)
      if (!Make()) break;
    SortLookup();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // A hidden item, or nullptr when the pool is full and refuses (see Full).
  T* Take() {
    int index = -1;
    if (freeCount_ > 0) {
      index = PopFree();
    } else {
      switch (whenFull_) {
        case Full::grow:
          if (!grown_) {
            grown_ = true;
            Log::Warning("Pool " + name_ + ": all " + std::to_string(slots_.size()) +
                         " items are in use; growing (make it larger)");
          }
          if (!Make()) return nullptr;
          SortLookup();
          index = PopFree();
          break;
        case Full::reuseOldest:
          if (oldest_ < 0) return nullptr;  // an empty pool
          index = oldest_;
          Unlink(index);
          Hide(*slots_[static_cast<size_t>(index)].item);
          break;
        case Full::refuse:
          if (!refusing_) {
            refusing_ = true;
            Log::Warning("Pool " + name_ + ": all " + std::to_string(slots_.size()) + " items are in use; refused");
          }
          return nullptr;
      }
    }
    LinkNewest(index);
    return slots_[static_cast<size_t>(index)].item;
  }

  // Hides the item and makes it free. False (and an error logged) when it is
  // not an item of this pool that is in use: a second return, or a foreign one.
  bool Return(T& item) {
    const int index = IndexOf(item);
    if (index < 0 || !slots_[static_cast<size_t>(index)].inUse) {
      Log::Error("Pool " + name_ + ": " + NameOf(item) +
                 (index < 0 ? " is not one of its items" : " was returned while not in use"));
      return false;
    }
    Unlink(index);
    Hide(item);
    PushFree(index);
    refusing_ = false;
    return true;
  }

  int capacity() const { return static_cast<int>(slots_.size()); }
  int inUse() const { return capacity() - available(); }
  int available() const { return static_cast<int>(freeCount_); }
  bool IsInUse(const T& item) const {
    const int index = IndexOf(item);
    return index >= 0 && slots_[static_cast<size_t>(index)].inUse;
  }
  // The items in use, the one taken longest ago first.
  template <class Fn>
  void ForEachInUse(Fn&& fn) const {
    for (int i = oldest_; i >= 0;) {
      const int next = slots_[static_cast<size_t>(i)].newer;
      fn(*slots_[static_cast<size_t>(i)].item);
      i = next;
    }
  }

 private:
  struct Slot {
    T* item = nullptr;
    int older = -1;  // the order of taking, for reuseOldest
    int newer = -1;
    bool inUse = false;
  };

  static Entity& EntityOf(T& item) {
    if constexpr (std::is_same_v<T, Entity>)
      return item;
    else
      return item.entity();
  }
  static void Hide(T& item) { EntityOf(item).SetActive(false); }
  static std::string NameOf(T& item) { return EntityOf(item).name(); }

  bool Make() {
    T* item = factory_(static_cast<int>(slots_.size()));
    if (item == nullptr) {
      Log::Error("Pool " + name_ + ": the factory made no item " + std::to_string(slots_.size()));
      return false;
    }
    Hide(*item);
    const int index = static_cast<int>(slots_.size());
    slots_.push_back({item});
    // The free ring grows with the slots: its valid run moved to the front first.
    std::rotate(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(freeHead_), free_.end());
    freeHead_ = 0;
    free_.resize(slots_.size());
    PushFree(index);
    byItem_.push_back({item, index});
    return true;
  }

  void PushFree(int index) {
    free_[(freeHead_ + freeCount_) % free_.size()] = index;
    ++freeCount_;
  }
  int PopFree() {
    const int index = free_[freeHead_];
    freeHead_ = (freeHead_ + 1) % free_.size();
    --freeCount_;
    return index;
  }

  // Items sorted by address, so Return finds its slot without a search of
  // every slot or a hash table.
  void SortLookup() { std::sort(byItem_.begin(), byItem_.end()); }
  int IndexOf(const T& item) const {
    auto it = std::lower_bound(byItem_.begin(), byItem_.end(), std::pair<const T*, int>{&item, -1});
    return it != byItem_.end() && it->first == &item ? it->second : -1;
  }

  void LinkNewest(int index) {
    Slot& s = slots_[static_cast<size_t>(index)];
    s.inUse = true;
    s.older = newest_;
    s.newer = -1;
    if (newest_ >= 0) slots_[static_cast<size_t>(newest_)].newer = index;
    newest_ = index;
    if (oldest_ < 0) oldest_ = index;
  }
  void Unlink(int index) {
    Slot& s = slots_[static_cast<size_t>(index)];
    if (s.older >= 0)
      slots_[static_cast<size_t>(s.older)].newer = s.newer;
    else
      oldest_ = s.newer;
    if (s.newer >= 0)
      slots_[static_cast<size_t>(s.newer)].older = s.older;
    else
      newest_ = s.older;
    s.older = s.newer = -1;
    s.inUse = false;
  }

  std::string name_;
  Full whenFull_;
  Factory factory_;
  std::vector<Slot> slots_;
  // The free slots as a ring, in the order they became free: items are handed
  // out in turn, the one hidden longest first.
  std::vector<int> free_;
  size_t freeHead_ = 0;
  size_t freeCount_ = 0;
  std::vector<std::pair<const T*, int>> byItem_;
  int oldest_ = -1;
  int newest_ = -1;
  bool grown_ = false;
  bool refusing_ = false;
};
