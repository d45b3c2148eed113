#include "IconScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "content/SceneData.h"
#include "garage/MergeManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/math/Mat4.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Where the camera looks from: ahead of the car (it drives along +z), to its
// right and above, in degrees.
constexpr float kAzimuthDegrees = 38.0f;
constexpr float kElevationDegrees = 26.0f;
constexpr float kCameraDistance = 40.0f;

// Every entity of the tree under root, root first; with activeOnly, none
// that is inactive, nor anything under one.
void Collect(Entity& root, std::vector<Entity*>& out, bool activeOnly) {
  if (activeOnly && !root.activeSelf()) return;
  out.push_back(&root);
  for (Node* child : root.node().children()) Collect(child->entity(), out, activeOnly);
}

// Leaves only the meshes of a tree that has not woken yet: the rest of the
// car (its weapon, physics, health bar, effects) needs the game around it.
void KeepMeshesOnly(Engine& engine, Entity& root) {
  std::vector<Entity*> tree;
  Collect(root, tree, false);
  for (Entity* e : tree) {
    std::vector<Behaviour*> drop;
    for (const auto& b : e->behaviours())
      if (dynamic_cast<MeshRenderer*>(b.get()) == nullptr) drop.push_back(b.get());
    for (Behaviour* b : drop) engine.DestroyImmediate(*b);
  }
}

}  // namespace

const Template* IconScene::GarageCar(Engine& engine) {
  // The game scene's trees are built under an inactive holder: nothing in them
  // wakes, and the garage's list of cars can be read off its manager.
  Entity& holder = engine.CreateEntity("Garage data");
  holder.SetActive(false);
  const Template* car = nullptr;
  for (const Template& tree : SceneData::Of("Game").entities) {
    Entity& made = engine.Instantiate(tree, &holder.node());
    const MergeManager* garage = made.GetInChildren<MergeManager>(true);
    if (garage != nullptr && !garage->cellObjectTemplates.empty() && garage->cellObjectTemplates.front() != nullptr) {
      car = garage->cellObjectTemplates.front();
      break;
    }
  }
  engine.DestroyImmediate(holder);
  return car;
}

bool IconScene::Build(Engine& engine, const Template& car, std::string* error) {
  Entity& holder = engine.CreateEntity("Icon");
  holder.SetActive(false);
  Entity& made = engine.Instantiate(car, &holder.node());
  KeepMeshesOnly(engine, made);

  Entity& eye = engine.CreateEntity("Icon Camera");
  const float az = kAzimuthDegrees * Mathf::Deg2Rad, el = kElevationDegrees * Mathf::Deg2Rad;
  const Vec3 towardEye{std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el)};
  const Quat look = Quat::LookRotation(towardEye * -1.0f);
  const Quat toView = look.inverse();

  // The corners of every mesh's unit cube, seen along the camera's axes.
  Vec3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0.0f};
  Vec3 high{-low.x, -low.y, 0.0f};
  int meshes = 0;
  std::vector<Entity*> tree;
  Collect(made, tree, true);
  for (Entity* e : tree) {
    for (const auto& b : e->behaviours()) {
      const auto* mesh = dynamic_cast<const MeshRenderer*>(b.get());
      if (mesh == nullptr || !mesh->enabled() || !mesh->visible || mesh->color.a <= 0.0f) continue;
      const Mat4 model = mesh->worldMatrix();
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 unit{(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f};
        const Vec3 seen = toView * model.MultiplyPoint(unit);
        low = {std::min(low.x, seen.x), std::min(low.y, seen.y), 0.0f};
        high = {std::max(high.x, seen.x), std::max(high.y, seen.y), 0.0f};
      }
      ++meshes;
    }
  }
  if (meshes == 0) {
    if (error != nullptr) *error = "the template " + car.name + " has no visible mesh to draw";
    return false;
  }

  const Vec3 middle = look * Vec3{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, 0.0f};
  eye.node().SetPositionAndRotation(middle + towardEye * kCameraDistance, look);
  auto& camera = eye.Add<Camera>();
  camera.isMain = true;
  camera.orthographic = true;
  camera.SetAspect(1.0f);
  camera.orthographicSize = std::max(high.x - low.x, high.y - low.y) * 0.5f / (1.0f - 2.0f * kMargin);
  camera.nearClipPlane = 1.0f;
  camera.farClipPlane = kCameraDistance * 2.0f;
  camera.clearFlags = Camera::ClearFlags::SolidColor;
  camera.backgroundColor = Rgba(0.0f, 0.0f, 0.0f, 0.0f);

  holder.SetActive(true);
  return true;
}
