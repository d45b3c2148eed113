#pragma once

#include <functional>
#include <string>

class Entity;

// A named recipe that builds an entity tree under a root entity it is handed:
// it sets names, poses, layers, behaviours and their fields, and the tree's
// internal references. Engine::Instantiate runs it, then wakes the tree.
struct Template {
  std::string name;
  std::function<void(Entity& root)> build;
};
