#pragma once

#include <string>

class Engine;
struct Template;

// The scene the desktop icon is drawn from: one car built from its template
// with only its meshes kept (no health bar, weapon effects or physics), seen
// from the front three-quarter view by an orthographic camera that frames the
// car's meshes exactly, on a transparent background. It follows whatever the
// car template holds, so the icon changes with the car's look.
class IconScene {
 public:
  // The car a purchase in the garage makes: the first of the garage's car
  // templates in the game scene's data. nullptr when the data names none.
  static const Template* GarageCar(Engine& engine);

  // Builds the car and its camera in the engine's active scene for a square
  // picture. Returns false, with *error saying why, when the car has no mesh
  // to show.
  static bool Build(Engine& engine, const Template& car, std::string* error);

  // How far the car's meshes stay from the picture's edges, as a share of its size.
  static constexpr float kMargin = 0.04f;
};
