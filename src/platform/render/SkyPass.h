#pragma once

#include <memory>

class GlProgram;
struct RenderView;

// The sky gradient behind a camera that clears to the skybox: zenith colour
// overhead, horizon colour at eye level, ground colour below (RenderSettings).
// A strip of bands over the screen at the far plane, drawn after the opaque
// scene where nothing covers it; no vertex buffer.
class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  void Draw(const RenderView& view);

 private:
  std::unique_ptr<GlProgram> program_;
  unsigned vao_ = 0;
  int uForward_ = -1, uRight_ = -1, uUp_ = -1, uHalf_ = -1, uZenith_ = -1, uHorizon_ = -1, uGround_ = -1, uBands_ = -1;
};
