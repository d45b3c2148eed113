#pragma once

#include <memory>

#include "platform/core/Subsystem.h"

class Engine;
class OffscreenTarget;
class Renderer;

// The drawing phase of the frame loop: at FrameEnd (after every LateUpdate,
// before deferred destroys) it draws the scene at the Screen's size, into the
// offscreen target when one is set, else into the window's framebuffer. The app
// swaps the window's buffers after the frame.
class RenderSystem final : public Subsystem {
 public:
  // Needs a current GL context; the renderer is made here.
  RenderSystem();
  ~RenderSystem() override;

  static RenderSystem& Install(Engine& engine);

  // nullptr draws into the default framebuffer. The target is resized to the
  // Screen at each frame; it must outlive its use.
  void SetTarget(OffscreenTarget* target) { target_ = target; }
  // Off: frames run without drawing.
  bool drawing = true;

  Renderer& renderer() { return *renderer_; }
  uint64_t framesDrawn() const { return framesDrawn_; }

  void FrameEnd() override;

 private:
  std::unique_ptr<Renderer> renderer_;
  OffscreenTarget* target_ = nullptr;
  uint64_t framesDrawn_ = 0;
};
