#pragma once

class SceneManager;

// Registers the game's two scenes: 0 boot and loading, 1 game.
class GameContent {
 public:
  static void RegisterScenes(SceneManager& scenes);
};
