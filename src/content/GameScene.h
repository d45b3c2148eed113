#pragma once

class Scene;

// The game scene (build index 1), loaded anew for every level: the phase
// controller, the level selection, the panels with their buttons, the camera
// and scenery, and the fade overlay.
class GameScene {
 public:
  static void Build(Scene& scene);
};
