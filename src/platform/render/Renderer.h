#pragma once

#include <memory>

class EffectBatch;
class GlyphAtlas;
class InterfaceBatch;
class MeshBatch;
class SkyPass;

// Draws one frame of the running scene into the bound framebuffer. It only
// reads the scene: cameras, mesh renderers, emitters, lines and interface roots.
//
// Order of a frame:
//   1. every interface root is laid out again, so this frame's changes show;
//   2. each enabled camera in depth order (Camera::allCameras): its clear flags
//      (skybox: the sky gradient; solid colour; depth only, put off until an
//      opaque mesh needs it; nothing), then what
//      its culling mask holds: meshes, particles and lines, World interface roots
//      with depth against the scene, and the ScreenCamera roots it draws;
//   3. ScreenOverlay roots (and ScreenCamera roots without a camera) over
//      everything, in sort order.
// With no camera at all the frame is cleared to black and only overlays draw.
//
// Needs a current OpenGL 3.3 core context for its whole life (Window or
// GlContext). Its GL objects are made in the constructor and reused; buffers
// only grow, so a warm scene creates nothing per frame.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render(int width, int height);
  // Waits until the GPU has carried out everything queued so far (benchmarks
  // time whole frames with it).
  static void Finish();

  // What the last frame drew (tests, benchmarks, the window title).
  struct Stats {
    int cameras = 0;
    int meshInstances = 0;
    int particles = 0;
    int interfaceRoots = 0;
    // Bands of the sky gradient drawn, over every camera (the ones that show
    // only the ground colour are left to the clear).
    int skyBands = 0;
    // Ground planes drawn only in part, where no higher top hides them.
    int cutGroundPlanes = 0;
    // Opaque instances drawn without fog (wholly nearer than its start), and
    // large level pieces drawn as a part without fog and a part with it.
    int foglessInstances = 0;
    int fogCuts = 0;
    // Mesh instances left out as wholly outside their camera's view.
    int culledInstances = 0;
    // Opaque round instances drawn in their coarse form (a few pixels across).
    int coarseInstances = 0;
    // Cameras that clear only the depth and drew nothing that writes it: their
    // clear was left out and they drew without the depth test.
    int depthClearsSpared = 0;
    // GL storage made since the renderer was: buffers that grew and glyphs
    // rasterised. A warm scene adds none from frame to frame.
    int storageGrowths = 0;
    int glyphsRasterised = 0;
  };
  const Stats& stats() const { return stats_; }
  // The viewport the last frame was drawn with, in pixels.
  int viewportWidth() const { return viewportWidth_; }
  int viewportHeight() const { return viewportHeight_; }
  GlyphAtlas& atlas() { return *atlas_; }

 private:
  std::unique_ptr<SkyPass> sky_;
  std::unique_ptr<MeshBatch> meshes_;
  std::unique_ptr<EffectBatch> effects_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<InterfaceBatch> interface_;
  Stats stats_;
  int viewportWidth_ = 0;
  int viewportHeight_ = 0;
};
