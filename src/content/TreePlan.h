#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/ComponentRegistry.h"
#include "content/DataSession.h"
#include "platform/core/Template.h"
#include "platform/math/Vec3.h"

class Entity;

// An entity tree as a template or level file describes it: the node's name,
// pose (rotation as Euler degrees), layer and active flag, its components and
// recipes with their fields, and its children.
struct TreePlan {
  struct Part {
    const ComponentRegistry::Entry* entry = nullptr;
    DataValue fields;  // empty: every field keeps its default
  };
  std::string name;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale = Vec3::one();
  int layer = 0;
  bool active = true;
  std::vector<Part> components;
  std::vector<Part> recipes;
  std::vector<TreePlan> children;

  // The node's own fields; components, recipes and children are keys of the node
  // too, read by ReadTree itself.
  static const FieldTable<TreePlan>& Fields();
};

// Builds plan's tree under root (root takes the plan's name, pose and flags),
// then binds the references inside the tree.
void BuildTree(Entity& root, const TreePlan& plan);

// A template that builds the plan.
Template MakeTemplate(std::string name, std::shared_ptr<const TreePlan> plan);
