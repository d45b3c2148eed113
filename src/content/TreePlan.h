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
//
// A node may name a template ("template": "Road") to be built in its place: the
// node becomes that template's root, with the template's layer, components,
// recipes and children, and keeps its own name and position; its rotation and
// scale turn and size the template's, and it is active only if both are. Its own components, recipes and children come on top of the
// template's. A node whose template does not exist (or was refused) is left
// out of the tree, its children with it; the fault was named when the files
// were read.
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
  std::string templateName;  // empty: the node is built from this plan alone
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
