#pragma once

#include <string>
#include <vector>

class Engine;
class Entity;
class Node;

// A loaded scene: its build index and name. Its entities live in the Engine and
// point back to it; unloading the scene destroys them, except those moved to the
// persistent scene that survives scene changes.
class Scene {
 public:
  Scene(Engine& engine, int buildIndex, std::string name) : engine_(&engine), buildIndex_(buildIndex), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }

  Entity& CreateEntity(std::string name, Node* parent = nullptr);
  // Roots of this scene in creation order.
  void GetRootEntities(std::vector<Entity*>& out) const;

 private:
  Engine* engine_;
  int buildIndex_;
  std::string name_;
};
