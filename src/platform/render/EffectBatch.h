#pragma once

#include <memory>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

class Emitter;
class GlProgram;
class LineRenderer;
struct RenderView;

// Draws the particles of every emitter as soft round quads facing the camera,
// and every shown line renderer as a ribbon of its width turned toward the
// camera; blended, depth-tested against the scene, not writing depth. The
// emitter and line lists, the vertex list and the GL buffer are reused; the
// lists are refreshed by Collect once per frame.
class EffectBatch {
 public:
  EffectBatch();
  ~EffectBatch();
  EffectBatch(const EffectBatch&) = delete;
  EffectBatch& operator=(const EffectBatch&) = delete;

  // Finds this frame's emitters and lines among the engine's live entities.
  void Collect();
  // Without the depth test when the depth buffer holds only its cleared value.
  void Draw(const RenderView& view, bool depthTest = true);
  int lastParticleCount() const { return lastParticles_; }
  // Times the vertex buffer has had to grow.
  int storageGrowths() const { return storageGrowths_; }

 private:
  struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
  };
  void Push(Vec3 p, float u, float v, Rgba c);
  void AddLine(const LineRenderer& line, const RenderView& view);

  std::unique_ptr<GlProgram> program_;
  int uViewProjection_ = -1;
  std::vector<Emitter*> emitters_;
  std::vector<LineRenderer*> lines_;
  std::vector<Vertex> vertices_;
  unsigned vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  int lastParticles_ = 0;
  int storageGrowths_ = 0;
};
