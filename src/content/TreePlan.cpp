#include "content/TreePlan.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/math/Quat.h"

const FieldTable<TreePlan>& TreePlan::Fields() {
  static const FieldTable<TreePlan> table = FieldTable<TreePlan>()
                                                .Add("name", &TreePlan::name, Read::Text(200))
                                                .Add("position", &TreePlan::position, Read::Vector3(-1e5f, 1e5f))
                                                .Add("rotation", &TreePlan::rotation, Read::Vector3(-3600, 3600))
                                                .Add("scale", &TreePlan::scale, Read::Vector3(-1e4f, 1e4f))
                                                .Add("layer", &TreePlan::layer, Read::Integer(0, 31))
                                                .Add("active", &TreePlan::active, Read::Bool())
                                                .Elsewhere("components")
                                                .Elsewhere("recipes")
                                                .Elsewhere("children");
  return table;
}

namespace {

void BuildNode(Entity& entity, const TreePlan& plan, Binds& binds) {
  entity.node().SetLocalPosition(plan.position);
  entity.node().SetLocalRotation(Quat::Euler(plan.rotation));
  entity.node().SetLocalScale(plan.scale);
  entity.SetLayer(plan.layer);
  for (const TreePlan::Part& part : plan.components) {
    void* component = part.entry->add(entity);
    part.fields.Apply(*part.entry->fields, component, binds);
  }
  for (const TreePlan::Part& part : plan.recipes)
    part.entry->build(entity, [&](void* record) { part.fields.Apply(*part.entry->fields, record, binds); });
  for (const TreePlan& child : plan.children)
    BuildNode(entity.engine().CreateEntity(child.name, &entity.node()), child, binds);
  // Last, so that the tree wakes (or stays asleep) as a whole.
  if (!plan.active) entity.SetActive(false);
}

}  // namespace

void BuildTree(Entity& root, const TreePlan& plan) {
  if (!plan.name.empty()) root.SetName(plan.name);
  Binds binds;
  BuildNode(root, plan, binds);
  for (const auto& bind : binds) bind(root);
}

Template MakeTemplate(std::string name, std::shared_ptr<const TreePlan> plan) {
  return Template{std::move(name), [plan = std::move(plan)](Entity& root) { BuildTree(root, *plan); }};
}

Entity* Read::EntityAtPath(Entity& root, const std::string& path) {
  if (path.empty()) return &root;
  if (path[0] != '/') return root.FindChild(path);
  const std::string_view inScene = std::string_view(path).substr(1);
  const size_t slash = inScene.find('/');
  Entity* found = root.engine().Find(inScene.substr(0, slash));
  if (found != nullptr && slash != std::string_view::npos) found = found->FindChild(inScene.substr(slash + 1));
  if (found == nullptr) Log::Error(root.name() + ": no entity " + path + " in the scene; the reference stays empty");
  return found;
}
