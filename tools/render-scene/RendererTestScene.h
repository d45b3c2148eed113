#pragma once

class Scene;
class SceneManager;

// The renderer's own scene, shown until the game's scenes are built: a stretch
// of road with a small convoy, enemies, obstacles, trees, particles, a beam and
// an interface in the game's portrait layout. Every primitive, icon and text
// effect the renderer draws appears in it.
class RendererTestScene {
 public:
  static constexpr const char* kName = "Renderer test";
  // Registers the scene at build index 0.
  static void Register(SceneManager& scenes);
  static void Build(Scene& scene);
};
