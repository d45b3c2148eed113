#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include "platform/camera/Camera.h"
#include "platform/core/Entity.h"
#include "platform/math/Mat4.h"
#include "platform/render/EffectBatch.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/InterfaceBatch.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"
#include "platform/render/SkyPass.h"
#include "platform/ui/InterfaceRoot.h"

namespace {

using Mode = InterfaceRoot::RenderMode;

constexpr GLbitfield kDepthBits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// The camera a ScreenCamera root is drawn by, or nullptr when it draws as an overlay.
const Camera* DrawingCamera(const InterfaceRoot& root) {
  if (root.renderMode != Mode::ScreenCamera) return nullptr;
  const Camera* c = root.worldCamera.get();
  return c != nullptr && c->isActiveAndEnabled() ? c : nullptr;
}

bool IsOverlay(const InterfaceRoot& root) {
  return root.renderMode == Mode::ScreenOverlay || (root.renderMode == Mode::ScreenCamera && DrawingCamera(root) == nullptr);
}

}  // namespace

Renderer::Renderer()
    : sky_(std::make_unique<SkyPass>()),
      meshes_(std::make_unique<MeshBatch>()),
      effects_(std::make_unique<EffectBatch>()),
      atlas_(std::make_unique<GlyphAtlas>()),
      interface_(std::make_unique<InterfaceBatch>(*atlas_)) {}

Renderer::~Renderer() = default;

void Renderer::Finish() { glFinish(); }

void Renderer::Render(int width, int height) {
  stats_ = {};
  InterfaceRoot::LayoutAll();
  effects_->Collect();
  const auto& roots = InterfaceRoot::roots();
  stats_.interfaceRoots = static_cast<int>(roots.size());

  glViewport(0, 0, width, height);
  viewportWidth_ = width;
  viewportHeight_ = height;
  glFrontFace(GL_CW);  // world axes are left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  // Nothing draws with the stencil, but the depth buffers carry one: clearing
  // it with the depth lets a software rasteriser fill the buffer instead of
  // keeping each pixel's stencil byte.
  glStencilMask(0xFF);
  glClearStencil(0);
  const auto& cameras = Camera::allCameras();
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | kDepthBits);
  }
  // A depth clear is put off until something writes depth: a camera that only
  // blends over the picture (interface, particles) would test against the
  // cleared value, which passes everything, so it draws without the test and
  // spares a software rasteriser a pass over the whole buffer.
  bool depthClearPending = false;
  for (const Camera* camera : cameras) {
    const RenderView view = RenderView::Of(*camera, width, height);
    switch (camera->clearFlags) {
      case Camera::ClearFlags::Skybox: {
        // The sky covers what the scene leaves, except low down where it is the
        // plain ground colour it clears to; clearing the colour as well spares a
        // software rasteriser from reading the old frame back.
        const Rgba h = SkyPass::ClearColour();
        glClearColor(h.r, h.g, h.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | kDepthBits);
        depthClearPending = false;
        break;
      }
      case Camera::ClearFlags::SolidColor: {
        const Rgba c = camera->backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | kDepthBits);
        depthClearPending = false;
        break;
      }
      case Camera::ClearFlags::Depth:
        depthClearPending = true;
        break;
      case Camera::ClearFlags::Nothing:
        break;
    }
    meshes_->Prepare(view);
    if (depthClearPending && meshes_->hasOpaque()) {
      glClear(kDepthBits);
      depthClearPending = false;
    }
    const bool depthTest = !depthClearPending;
    meshes_->Draw(view);
    if (camera->clearFlags == Camera::ClearFlags::Skybox) {
      sky_->Draw(view);
      stats_.skyBands += sky_->lastBands();
    }
    meshes_->DrawBlended(view, depthTest);
    stats_.meshInstances += meshes_->lastInstanceCount();
    stats_.cutGroundPlanes += meshes_->lastCutPlanes();
    stats_.foglessInstances += meshes_->lastFoglessInstances();
    stats_.fogCuts += meshes_->lastFogCuts();
    stats_.culledInstances += meshes_->lastCulled();
    stats_.coarseInstances += meshes_->lastCoarse();
    effects_->Draw(view, depthTest);
    stats_.particles += effects_->lastParticleCount();
    stats_.depthClearsSpared += depthClearPending ? 1 : 0;

    for (const InterfaceRoot* root : roots)
      if (root->renderMode == Mode::World && view.cullingMask.Contains(root->entity().layer())) interface_->Add(*root);
    interface_->Flush(view.viewProjection, depthTest);
    for (const InterfaceRoot* root : roots)
      if (DrawingCamera(*root) == camera) interface_->Add(*root);
    interface_->Flush(view.viewProjection, false);
    ++stats_.cameras;
  }
  for (const InterfaceRoot* root : roots)
    if (IsOverlay(*root)) interface_->Add(*root);
  interface_->Flush(Mat4::PixelSpace(static_cast<float>(width), static_cast<float>(height)), false);
  stats_.storageGrowths = meshes_->storageGrowths() + effects_->storageGrowths() + interface_->storageGrowths();
  stats_.glyphsRasterised = atlas_->rasterisedCount();
}
