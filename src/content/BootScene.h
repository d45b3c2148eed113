#pragma once

class Scene;

// The boot scene (build index 0), which is also the loading screen: the boot
// behaviour, then the entity trees of scenes/Boot.json (the camera, the
// loading screen with its title and fill bar, the black loading image and the
// fade overlay).
class BootScene {
 public:
  static void Build(Scene& scene);
};
