#pragma once

class Scene;

// The boot scene (build index 0), which is also the loading screen: the boot
// behaviour, the entities of scenes/Boot.json (the camera), the title and fill
// bar laid out from that file's look, the black loading image and the fade overlay.
class BootScene {
 public:
  static void Build(Scene& scene);
};
