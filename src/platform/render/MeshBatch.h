#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/render/GroundCutter.h"
#include "platform/render/MeshRenderer.h"

class GlProgram;
struct RenderView;

// Draws every MeshRenderer a camera sees, one instanced draw per primitive kind
// (opaque first, then the blended ones), lit by RenderSettings. The primitives'
// vertex buffers are made once; the per-instance buffers are reused every frame
// and only grow, so a warm scene makes no GL objects and no heap allocations.
// Level ground planes lose what higher opaque tops hide (GroundCutter).
class MeshBatch {
 public:
  MeshBatch();
  ~MeshBatch();
  MeshBatch(const MeshBatch&) = delete;
  MeshBatch& operator=(const MeshBatch&) = delete;

  // The opaque meshes (and collects the blended ones for DrawBlended).
  void Draw(const RenderView& view);
  // The blended meshes found by the last Draw, after everything opaque.
  void DrawBlended(const RenderView& view);
  // Instances drawn by the last Draw (tests and benchmarks).
  int lastInstanceCount() const { return lastInstances_; }
  // Times an instance buffer has had to grow.
  int storageGrowths() const { return storageGrowths_; }
  // Ground planes the last Draw cut down to what shows.
  int lastCutPlanes() const { return lastCutPlanes_; }

 private:
  struct Instance {
    float model[16];
    float color[4];
    float tint[4];
  };
  struct Kind {
    unsigned vao = 0;
    unsigned vertices = 0;
    unsigned instances = 0;
    int vertexCount = 0;
    size_t capacity = 0;  // instances the instance buffer holds
    std::vector<Instance> opaque;
    std::vector<Instance> blended;
  };

  void Upload(Kind& kind, const std::vector<Instance>& list);
  // Replaces the opaque planes by the parts of them that show, in planes_.
  void CutGround(const RenderView& view);
  void Bind(const RenderView& view);

  std::array<Kind, MeshRenderer::kPrimitiveCount> kinds_;
  std::unique_ptr<GlProgram> program_;
  int uViewProjection_ = -1, uLightDir_ = -1, uLight_ = -1,
      uAmbient_ = -1, uFogColor_ = -1, uFog_ = -1;
  GroundCutter cutter_;
  std::vector<GroundCutter::Area> pieces_;
  std::vector<Instance> planes_;  // the opaque planes as drawn
  int lastCutPlanes_ = 0;
  int lastInstances_ = 0;
  int storageGrowths_ = 0;
};
