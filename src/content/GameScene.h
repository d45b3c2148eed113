#pragma once

class Scene;

// The game scene (build index 1), loaded anew for every level: the phase
// controller, the level selection (its level count from Levels/Levels.json),
// the entity trees of scenes/Game.json (the camera, the interface with its
// panels and the fade overlay, the garage and run managers) and the floating
// damage numbers. The scenery is the level's own.
class GameScene {
 public:
  static void Build(Scene& scene);
};
