#include "content/TreePlan.h"

#include "content/ResourceLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/math/Quat.h"

namespace {

// A template's name, kept as text: the template is looked up each time the node
// is built. Read as a template reference, so that the loader checks that it
// exists and follows it when it looks for trees that make themselves again.
ValueReader<std::string> PlacedTemplate() {
  return [](FieldSource& s, std::string& out) {
    const Template* checked = nullptr;
    return s.TemplateName(checked) && s.Text(out, 200);
  };
}

}  // namespace

const FieldTable<TreePlan>& TreePlan::Fields() {
  static const FieldTable<TreePlan> table = FieldTable<TreePlan>()
                                                .Add("name", &TreePlan::name, Read::Text(200))
                                                .Add("position", &TreePlan::position, Read::Vector3(-1e5f, 1e5f))
                                                .Add("rotation", &TreePlan::rotation, Read::Vector3(-3600, 3600))
                                                .Add("scale", &TreePlan::scale, Read::Vector3(-1e4f, 1e4f))
                                                .Add("layer", &TreePlan::layer, Read::Integer(0, 31))
                                                .Add("active", &TreePlan::active, Read::Bool())
                                                .Add("template", &TreePlan::templateName, PlacedTemplate())
                                                .Elsewhere("components")
                                                .Elsewhere("recipes")
                                                .Elsewhere("children");
  return table;
}

namespace {

// The template a node is built as: false when the node names one that is not
// there, and so is left out.
bool Placed(const TreePlan& plan, const Template*& placed) {
  placed = plan.templateName.empty() ? nullptr : ResourceLoader::FindTemplate(plan.templateName);
  return plan.templateName.empty() || placed != nullptr;
}

void BuildNode(Entity& entity, const TreePlan& plan, const Template* placed, Binds& binds) {
  Node& node = entity.node();
  if (placed != nullptr) {
    // The template's tree binds its own references, to its root: this node.
    if (placed->build) placed->build(entity);
    if (!plan.name.empty()) entity.SetName(plan.name);
    // Placed like a row's copy: the position is the node's, its rotation and
    // scale turn and size the template's own.
    node.SetLocalPosition(plan.position);
    node.SetLocalRotation(Quat::Euler(plan.rotation) * node.localRotation());
    node.SetLocalScale(Vec3::Scale(plan.scale, node.localScale()));
  } else {
    entity.SetLayer(plan.layer);
    node.SetLocalPosition(plan.position);
    node.SetLocalRotation(Quat::Euler(plan.rotation));
    node.SetLocalScale(plan.scale);
  }
  for (const TreePlan::Part& part : plan.components) {
    void* component = part.entry->add(entity);
    part.fields.Apply(*part.entry->fields, component, binds);
  }
  for (const TreePlan::Part& part : plan.recipes)
    part.entry->build(entity, [&](void* record) { part.fields.Apply(*part.entry->fields, record, binds); });
  for (const TreePlan& child : plan.children) {
    const Template* childTemplate = nullptr;
    if (Placed(child, childTemplate))
      BuildNode(entity.engine().CreateEntity(child.name, &entity.node()), child, childTemplate, binds);
  }
  // Last, so that the tree wakes (or stays asleep) as a whole.
  if (!plan.active) entity.SetActive(false);
}

}  // namespace

void BuildTree(Entity& root, const TreePlan& plan) {
  const Template* placed = nullptr;
  const bool placeable = Placed(plan, placed);
  if (!plan.name.empty()) root.SetName(plan.name);
  if (!placeable) return;  // a template whose root names a missing one: nothing to build
  Binds binds;
  BuildNode(root, plan, placed, binds);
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
