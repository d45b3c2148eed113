#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/GroundCutter.h"
#include "platform/render/MeshRenderer.h"

class GlProgram;
struct RenderView;

// Draws every MeshRenderer a camera sees, instanced by primitive kind (opaque
// first, then the blended ones), lit by RenderSettings. The primitives' vertex
// buffers are made once; the per-instance buffers are reused every frame and
// only grow, so a warm scene makes no GL objects and no heap allocations.
// Level ground planes lose what higher opaque tops hide (GroundCutter).
//
// Instances wholly outside the view are left out before the GPU shades their
// vertices. A software rasteriser skips the shading of a pixel that fails an
// early depth test, so the opaque instances go nearest first, and the large
// ones (the road, the ground: more than kLargeRadius round) after all the
// small ones that stand on them. What lies wholly nearer than the fog's start is drawn by a
// program without fog; the rest, and the blended meshes, by the fogged one. A
// large level box or plane (the road, the ground) that the fog's start crosses
// is drawn as two: its part wholly kFogMargin (metres of depth) short of the
// fog's start without fog, the rest, overlapping it by kFogOverlap, with it.
// A round primitive whose largest half size spans fewer than kCoarsePixels on
// the screen is drawn in its coarse form (Primitives): its outline then strays
// from the full form's by about a pixel, and it costs a third of the triangles.
class MeshBatch {
 public:
  MeshBatch();
  ~MeshBatch();
  MeshBatch(const MeshBatch&) = delete;
  MeshBatch& operator=(const MeshBatch&) = delete;

  // Finds what the camera sees and puts the opaque meshes in drawing order.
  void Prepare(const RenderView& view);
  // Whether Prepare found any opaque mesh.
  bool hasOpaque() const { return opaqueCount_ > 0; }
  // The opaque meshes found by Prepare.
  void Draw(const RenderView& view);
  // The blended meshes found by Prepare, after everything opaque; without the
  // depth test when the depth buffer holds only its cleared value.
  void DrawBlended(const RenderView& view, bool depthTest = true);
  // Instances drawn by the last Draw (tests and benchmarks).
  int lastInstanceCount() const { return lastInstances_; }
  // Times an instance buffer has had to grow.
  int storageGrowths() const { return storageGrowths_; }
  // Ground planes the last Draw cut down to what shows.
  int lastCutPlanes() const { return lastCutPlanes_; }
  // Opaque instances the last Draw gave to the program without fog.
  int lastFoglessInstances() const { return lastFogless_; }
  // Large level pieces the last Draw cut in two where the fog starts.
  int lastFogCuts() const { return lastFogCuts_; }
  // Instances the last Prepare left out as wholly out of the view.
  int lastCulled() const { return lastCulled_; }
  // Opaque round instances the last Prepare gave the coarse form.
  int lastCoarse() const { return lastCoarse_; }

  // The radius (metres, around the instance's centre) from which an opaque
  // instance is drawn after the small ones.
  static constexpr float kLargeRadius = 10.0f;
  static constexpr float kFogMargin = 0.05f;
  static constexpr float kFogOverlap = 0.05f;
  static constexpr float kCoarsePixels = 12.0f;

 private:
  struct Instance {
    float model[16];
    float color[4];
    float tint[4];
  };
  // The opaque instances are drawn in these groups, in this order; within a
  // group, a kind's full-detail instances, then its coarse ones (slot = group
  // × 2 + coarse).
  enum Group : uint8_t { SmallFogless, SmallFogged, LargeFogless, LargeFogged };
  static constexpr size_t kGroupCount = 4;
  static constexpr size_t kSlotCount = kGroupCount * 2;
  struct Keyed {
    uint8_t slot;
    float depth;  // of the centre, in front of the camera
    uint32_t index;
  };
  struct Kind {
    unsigned vao = 0;
    unsigned vertices = 0;
    unsigned instances = 0;
    int vertexCount = 0;
    int coarseVertexCount = 0;  // after the full form's vertices; 0: no coarse form
    size_t capacity = 0;  // instances the instance buffer holds
    std::vector<Instance> opaque;
    std::vector<Instance> blended;
    std::vector<Instance> drawn;  // the opaque ones in drawing order
    // Where each slot starts in `drawn`, and its end.
    std::array<uint32_t, kSlotCount + 1> slots{};
  };

  void Upload(Kind& kind, const std::vector<Instance>& list);
  // Replaces the opaque planes by the parts of them that show, in planes_.
  void CutGround(const RenderView& view);
  // The part of a level box or plane wholly short of the fog's start and the
  // rest; false when it is not level or the cut would leave a sliver.
  static bool SplitAtFog(const Instance& inst, bool box, const RenderView& view, float fogStart, Instance& nearer,
                         Instance& farther);
  // Fills kind.drawn and kind.slots from `list`.
  void Order(Kind& kind, const std::vector<Instance>& list, const RenderView& view, float fogStart);
  // Half the sum of the model's three axes: no point of its primitive is farther from its centre.
  static float Radius(const float* model);
  // Whether the instance lies wholly outside one of the view's planes.
  bool OutOfView(const Instance& inst) const;
  // Points the kind's instance attributes at instance `first` of its buffer.
  static void PointInstances(const Kind& kind, uint32_t first);
  // The fogged program (or the one without fog) with this view's uniforms.
  void Bind(const RenderView& view, bool fogged);

  std::array<Kind, MeshRenderer::kPrimitiveCount> kinds_;
  struct Program {
    std::unique_ptr<GlProgram> gl;
    int uViewProjection = -1, uLightDir = -1, uLight = -1, uAmbient = -1, uFogColor = -1, uFog = -1;
  };
  Program fogged_, fogless_;
  std::vector<Keyed> keys_;
  std::array<std::array<float, 4>, 6> frustum_{};  // the view's planes, set by Prepare
  std::vector<Instance> work_;  // the instances being ordered, cut ones as their parts
  GroundCutter cutter_;
  std::vector<GroundCutter::Area> pieces_;
  std::vector<Instance> planes_;  // the opaque planes as drawn
  int lastCutPlanes_ = 0;
  int lastFogless_ = 0;
  int lastFogCuts_ = 0;
  int lastCulled_ = 0;
  int lastCoarse_ = 0;
  size_t opaqueCount_ = 0;
  int lastInstances_ = 0;
  int storageGrowths_ = 0;
};
