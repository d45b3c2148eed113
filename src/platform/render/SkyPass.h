#pragma once

#include <memory>

#include "platform/math/Rgba.h"

class GlProgram;
struct RenderView;

// The sky gradient behind a camera that clears to the skybox: zenith colour
// overhead, horizon colour at eye level, ground colour below (RenderSettings).
// A strip of bands over the screen at the far plane, drawn after the opaque
// scene where nothing covers it; no vertex buffer. Below the gradient's foot
// the sky is the plain ground colour, which the camera's clear has already
// put there: those bands are left out (a camera looking down at the road
// draws a few bands at the top, or none).
class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  // The colour the camera clears to before the scene: what the sky shows where it is not drawn.
  static Rgba ClearColour();
  void Draw(const RenderView& view);
  // Bands of the strip the last Draw drew (tests).
  int lastBands() const { return lastBands_; }
  static constexpr int kBands = 24;

 private:
  std::unique_ptr<GlProgram> program_;
  unsigned vao_ = 0;
  int lastBands_ = 0;
  int uForward_ = -1, uRight_ = -1, uUp_ = -1, uHalf_ = -1, uZenith_ = -1, uHorizon_ = -1, uGround_ = -1, uBands_ = -1,
      uGroundFoot_ = -1;
};
