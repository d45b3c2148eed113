/*
 * Forwards entity creation to the Engine and finds roots by filtering its whole entity list,
 * appending to out without clearing it.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

Entity& Scene::CreateEntity(std::string name, Node* parent) {
  return engine_->CreateEntityIn(*this, std::move(name), parent);
}

void Scene::GetRootEntities(std::vector<Entity*>& out) const {
  for (auto& e : engine_->entities())
    if (e != nullptr && e->scene() == this && e->node().parent() == nullptr) out.push_back(e.get());
}
