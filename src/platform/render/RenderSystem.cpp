/*
 * Owns the renderer and, at the end of each frame, picks the framebuffer it draws into; Install
 * returns the engine's existing instance if there is one.
 */
#include "platform/render/RenderSystem.h"

#include <epoxy/gl.h>

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"

RenderSystem::RenderSystem() : renderer_(std::make_unique<Renderer>()) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Install(Engine& engine) {
  if (RenderSystem* found = engine.FindSubsystem<RenderSystem>()) return *found;
  return engine.AddSubsystem(std::make_unique<RenderSystem>());
}

void RenderSystem::FrameEnd() {
  if (!drawing) return;
  const int w = Screen::width(), h = Screen::height();
  if (target_ != nullptr) {
    // Resize comes before Bind because a new size replaces the framebuffer being bound.
    target_->Resize(w, h);
    target_->Bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  renderer_->Render(w, h);
  ++framesDrawn_;
}
