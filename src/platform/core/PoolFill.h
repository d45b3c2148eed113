#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/math/Random.h"

// Fills a scene's pool from a template, before the first frame: copies of the
// template, children of the pool's node, each carrying the behaviour T that
// the pool hands out (on the copy's root, or the first one below it).
//
//   FillFromTemplate<HealthPack>(node(), healthPackTemplate, 3,
//                                {"CollectableManager", "HealthPack", "the level has no packs"},
//                                [](HealthPack& pack) { pack.Init(); });
//
// A copy is handed to `keep` as soon as it is made, in the order made; `keep`
// records it in the pool and hides it (most often through the item's own
// Init), so the pool's rule for when it is full stays with its owner. Each
// copy takes the parent's space: its local pose comes from the template.
//
// Bad data logs one line and the game goes on without the items:
//   no template (and a count above 0)  "<owner>: no <itemType> template; <without>"
//   a copy that carries no T           "<owner>: the template <name> carries no <itemType>; <without>"
// That copy is destroyed at once and no further copy is made (every copy of
// one template is alike). A count below 1 makes nothing and says nothing.
//
// A pool kept as a list of its free items (obstacles, health packs) hands one
// out at random with TakeAtRandom; the items put themselves back, if ever.

// How a pool names itself in the line it logs when its template cannot fill it.
struct PoolSource {
  std::string_view owner;     // the behaviour that owns the pool: "CollectableManager"
  std::string_view itemType;  // the behaviour each copy carries: "HealthPack"
  std::string_view without;   // what the game does without the items: "the level has no packs"
};

// One copy of `recipe` under `parent` and the T it carries; nullptr (the line
// logged, the copy destroyed) when it carries none. Also a Pool factory.
template <class T>
T* MakeFromTemplate(Node& parent, const Template& recipe, const PoolSource& source) {
  Engine& engine = parent.entity().engine();
  Entity& made = engine.Instantiate(recipe, &parent);
  if (T* item = made.GetInChildren<T>(true)) return item;
  Log::Error(std::string(source.owner) + ": the template " + recipe.name + " carries no " +
             std::string(source.itemType) + "; " + std::string(source.without));
  engine.DestroyImmediate(made);
  return nullptr;
}

// `count` copies of `recipe` under `parent`, each handed to keep(T&) as it is
// made. Returns how many were kept: fewer than `count` only when the template
// cannot fill the pool.
template <class T, class Keep>
int FillFromTemplate(Node& parent, const Template* recipe, int count, const PoolSource& source, Keep&& keep) {
  if (count < 1) return 0;
  if (recipe == nullptr) {
    Log::Error(std::string(source.owner) + ": no " + std::string(source.itemType) + " template; " +
               std::string(source.without));
    return 0;
  }
  for (int n = 0; n < count; ++n) {
    T* item = MakeFromTemplate<T>(parent, *recipe, source);
    if (item == nullptr) return n;
    keep(*item);
  }
  return count;
}

// A uniformly drawn item taken out of the list of free items (the others keep
// their order); none, with nothing drawn, when the list is empty. Erasing
// moves the rest down: no allocation.
template <class T>
T* TakeAtRandom(std::vector<T*>& freeItems) {
  if (freeItems.empty()) return nullptr;
  const auto i = static_cast<std::ptrdiff_t>(Random::Range(0, static_cast<int>(freeItems.size())));
  T* item = freeItems[static_cast<size_t>(i)];
  freeItems.erase(freeItems.begin() + i);
  return item;
}
