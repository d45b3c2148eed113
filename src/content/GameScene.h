#pragma once

class Scene;

// The game scene (build index 1), loaded anew for every level: the phase
// controller, the level selection (its level count from Levels/Levels.json),
// the entities of scenes/Game.json (the camera), the panels with their buttons
// laid out from that file's look, and the fade overlay. The scenery is the
// level's own.
class GameScene {
 public:
  static void Build(Scene& scene);
};
