#include "platform/render/MeshBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <cstring>
#include <cstdlib>

#include "platform/core/Entity.h"
#include "platform/effects/HitFlash.h"
#include "platform/math/Mat4.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"

namespace {

// Flat shading: every vertex of a face carries the face's normal, lit once per
// vertex and passed on unchanged (flat) to the face's pixels; only the fog is
// worked out per pixel, so a large ground face fogs with distance.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iTint;
uniform mat4 uViewProjection;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
flat out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The inverse transpose of the model's 3x3, up to its determinant: the
  // columns' cross products. It keeps normals right under uneven scales.
  mat3 m = mat3(model);
  vec3 n = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  // A little extra light on upward faces keeps roofs and the road bright.
  vec3 lit = iColor.rgb * (uAmbient + uLight * diffuse + 0.12 * max(n.y, 0.0)) + iTint.rgb;
  vColor = vec4(lit, iColor.a);
  gl_Position = uViewProjection * world;
}
)";

// The fog's distance is the pixel's depth in front of the camera, which the
// rasteriser hands over as 1 / gl_FragCoord.w: nothing to interpolate.
constexpr const char* kFragment = R"(#version 330 core
flat in vec4 vColor;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
out vec4 fragColor;
void main() {
  float f = clamp((1.0 / gl_FragCoord.w - uFog.x) * uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb, uFogColor, f * f * (3.0 - 2.0 * f)), vColor.a);
}
)";

// What lies wholly nearer than the fog's start is its lit colour: a software
// rasteriser spends a good part of an opaque pixel on the fog.
constexpr const char* kClearFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr size_t kInitialInstances = 64;
// The instance's model matrix columns, colour and tint: vec4 attributes 2 to 7.
constexpr GLuint kFirstInstanceAttribute = 2;
constexpr GLuint kInstanceAttributes = 6;

void Copy(const Rgba& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

MeshBatch::MeshBatch() {
  for (Program* p : {&fogged_, &fogless_}) {
    p->gl = p == &fogged_ ? std::make_unique<GlProgram>("mesh", kVertex, kFragment)
                          : std::make_unique<GlProgram>("mesh without fog", kVertex, kClearFragment);
    p->uViewProjection = p->gl->Uniform("uViewProjection");
    p->uLightDir = p->gl->Uniform("uLightDir");
    p->uLight = p->gl->Uniform("uLight");
    p->uAmbient = p->gl->Uniform("uAmbient");
    p->uFogColor = p->gl->Uniform("uFogColor");
    p->uFog = p->gl->Uniform("uFog");
  }
  planes_.reserve(kInitialInstances);
  keys_.reserve(kInitialInstances);
  work_.reserve(kInitialInstances);
  pieces_.reserve(GroundCutter::kMostPieces);

  std::vector<Vec3> triangles, coarse;
  for (int k = 0; k < MeshRenderer::kPrimitiveCount; ++k) {
    Kind& kind = kinds_[static_cast<size_t>(k)];
    const auto primitive = static_cast<MeshRenderer::Primitive>(k);
    Primitives::Build(primitive, triangles);
    kind.vertexCount = static_cast<int>(triangles.size());
    coarse.clear();
    if (Primitives::IsRound(primitive)) Primitives::Build(primitive, coarse, Primitives::Detail::coarse);
    kind.coarseVertexCount = static_cast<int>(coarse.size());
    triangles.insert(triangles.end(), coarse.begin(), coarse.end());
    // Position and face normal per vertex.
    std::vector<Vec3> vertices;
    vertices.reserve(triangles.size() * 2);
    for (size_t t = 0; t < triangles.size(); t += 3) {
      const Vec3 n = Vec3::Cross(triangles[t + 1] - triangles[t], triangles[t + 2] - triangles[t]).normalized();
      for (size_t v = 0; v < 3; ++v) {
        vertices.push_back(triangles[t + v]);
        vertices.push_back(n);
      }
    }
    kind.opaque.reserve(kInitialInstances);
    kind.blended.reserve(kInitialInstances);
    kind.drawn.reserve(kInitialInstances);
    glGenVertexArrays(1, &kind.vao);
    glGenBuffers(1, &kind.vertices);
    glGenBuffers(1, &kind.instances);
    glBindVertexArray(kind.vao);
    glBindBuffer(GL_ARRAY_BUFFER, kind.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vec3)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec3), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec3), reinterpret_cast<const void*>(sizeof(Vec3)));
    glBindBuffer(GL_ARRAY_BUFFER, kind.instances);
    kind.capacity = kInitialInstances;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kind.capacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    for (GLuint a = 0; a < kInstanceAttributes; ++a) {
      glEnableVertexAttribArray(kFirstInstanceAttribute + a);
      glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
    }
    PointInstances(kind, 0);
  }
  glBindVertexArray(0);
}

MeshBatch::~MeshBatch() {
  for (Kind& kind : kinds_) {
    glDeleteBuffers(1, &kind.vertices);
    glDeleteBuffers(1, &kind.instances);
    glDeleteVertexArrays(1, &kind.vao);
  }
}

void MeshBatch::Upload(Kind& kind, const std::vector<Instance>& list) {
  glBindBuffer(GL_ARRAY_BUFFER, kind.instances);
  if (list.size() > kind.capacity) {
    while (kind.capacity < list.size()) kind.capacity *= 2;
    ++storageGrowths_;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kind.capacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data());
}

void MeshBatch::Prepare(const RenderView& view) {
  for (Kind& kind : kinds_) {
    kind.opaque.clear();
    kind.blended.clear();
    kind.drawn.clear();
    kind.slots.fill(0);
  }
  opaqueCount_ = 0;
  lastCoarse_ = 0;
  lastInstances_ = 0;
  lastCutPlanes_ = 0;
  lastFogless_ = 0;
  lastFogCuts_ = 0;
  lastCulled_ = 0;
  // The planes that bound the view, from its matrix's rows: a point p is in
  // view when every plane's xyz . p + w is at least 0.
  const Mat4& vp = view.viewProjection;
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    const float sign = i % 2 == 0 ? 1.0f : -1.0f;
    float* plane = frustum_[static_cast<size_t>(i)].data();
    for (int c = 0; c < 4; ++c) plane[c] = vp.at(3, c) + sign * vp.at(row, c);
    const float length = Vec3(plane[0], plane[1], plane[2]).magnitude();
    if (length > 0.0f)
      for (int c = 0; c < 4; ++c) plane[c] /= length;
  }
  for (const MeshRenderer* r : MeshRenderer::all()) {
    if (!r->visible || r->color.a <= 0.0f || !view.cullingMask.Contains(r->entity().layer())) continue;
    Instance inst;
    const Mat4 model = r->worldMatrix();
    std::memcpy(inst.model, model.m, sizeof inst.model);
    Copy(r->color, inst.color);
    Rgba tint = Rgba::clear();
    if (const HitFlash* flash = r->hitFlash()) tint = flash->tint();
    Copy(tint, inst.tint);
    Kind& kind = kinds_[static_cast<size_t>(r->primitive)];
    ++lastInstances_;
    // Opaque boxes and planes out of sight still cut the ground (CutGround);
    // Order leaves them out.
    if (r->color.a >= 1.0f)
      kind.opaque.push_back(inst);
    else if (!OutOfView(inst))
      kind.blended.push_back(inst);
    else
      ++lastCulled_;
  }
  if (lastInstances_ == 0) return;
  CutGround(view);
  const RenderSettings& settings = RenderSettings::current();
  const bool fog = settings.fog && settings.fogEndDistance > settings.fogStartDistance;
  // Without fog every pixel is its lit colour.
  const float fogStart = fog ? settings.fogStartDistance : std::numeric_limits<float>::infinity();
  for (Kind& kind : kinds_) {
    const bool plane = &kind == &kinds_[static_cast<size_t>(MeshRenderer::Primitive::Plane)];
    Order(kind, plane ? planes_ : kind.opaque, view, fogStart);
    if (!kind.drawn.empty()) Upload(kind, kind.drawn);
    opaqueCount_ += kind.drawn.size();
  }
}

void MeshBatch::Draw(const RenderView& view) {
  if (opaqueCount_ == 0) return;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (size_t slot = 0; slot < kSlotCount; ++slot) {
    const size_t g = slot / 2;
    const bool fogged = g == SmallFogged || g == LargeFogged, coarse = slot % 2 == 1;
    bool bound = false;
    for (Kind& kind : kinds_) {
      const uint32_t first = kind.slots[slot], count = kind.slots[slot + 1] - first;
      if (count == 0) continue;
      if (!bound) Bind(view, fogged);
      bound = true;
      glBindVertexArray(kind.vao);
      PointInstances(kind, first);
      glDrawArraysInstanced(GL_TRIANGLES, coarse ? kind.vertexCount : 0,
                            coarse ? kind.coarseVertexCount : kind.vertexCount, static_cast<GLsizei>(count));
      if (!fogged) lastFogless_ += static_cast<int>(count);
    }
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

bool MeshBatch::SplitAtFog(const Instance& inst, bool box, const RenderView& view, float fogStart, Instance& nearer,
                           Instance& farther) {
  GroundCutter::Area a;
  if (view.orthographic || !GroundCutter::AreaOf(inst.model, box, a)) return false;
  const Vec3 e = view.position, f = view.forward;
  // Cut across the axis the camera looks along more.
  const bool alongZ = std::fabs(f.z) >= std::fabs(f.x);
  const float along = alongZ ? f.z : f.x;
  if (std::fabs(along) < 1e-3f) return false;
  // The deepest the piece gets over the other two axes.
  const float lo = alongZ ? a.x0 : a.z0, hi = alongZ ? a.x1 : a.z1, eyeAcross = alongZ ? e.x : e.z;
  const float across = alongZ ? f.x : f.z;
  const float deepest = std::max(across * (lo - eyeAcross), across * (hi - eyeAcross)) +
                        std::max(f.y * (a.bottom - e.y), f.y * (a.top - e.y));
  // Where the depth reaches the fog's start, a little early for rounding.
  const float eyeAlong = alongZ ? e.z : e.x;
  const float cut = eyeAlong + (fogStart - kFogMargin - deepest) / along;
  const float start = alongZ ? a.z0 : a.x0, end = alongZ ? a.z1 : a.x1;
  if (cut <= start + kFogOverlap || cut >= end - kFogOverlap) return false;
  // The fogged part reaches a little into the clear one, so no seam opens between them;
  // where they overlap the fog is nil and both give the same colour.
  const bool nearStart = along > 0.0f;  // the clear part is at the start of the axis
  const float clear0 = nearStart ? start : cut, clear1 = nearStart ? cut : end;
  const float fog0 = nearStart ? cut - kFogOverlap : start, fog1 = nearStart ? end : cut + kFogOverlap;
  const int size = alongZ ? 10 : 0, centre = alongZ ? 14 : 12;
  nearer = farther = inst;
  nearer.model[size] = clear1 - clear0;
  nearer.model[centre] = 0.5f * (clear0 + clear1);
  farther.model[size] = fog1 - fog0;
  farther.model[centre] = 0.5f * (fog0 + fog1);
  return true;
}

void MeshBatch::Order(Kind& kind, const std::vector<Instance>& list, const RenderView& view, float fogStart) {
  const bool box = &kind == &kinds_[static_cast<size_t>(MeshRenderer::Primitive::Box)];
  const bool plane = &kind == &kinds_[static_cast<size_t>(MeshRenderer::Primitive::Plane)];
  keys_.clear();
  work_.clear();
  Instance nearer, farther;  // the parts of a cut instance
  // Pixels a metre spans at a depth of one (in a parallel view, at any depth).
  const float pixelsPerUnit = static_cast<float>(view.pixelHeight) / (2.0f * view.halfHeight);
  // Files one instance, or cuts it into nearer and farther and files nothing (false).
  auto add = [&](const Instance& inst, bool mayCut) {
    const float* m = inst.model;
    const Vec3 centre{m[12], m[13], m[14]};
    // No point of the primitive (the unit cube, the columns' half lengths away
    // along each axis) is deeper than its deepest corner.
    const Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    const float l0 = c0.magnitude(), l1 = c1.magnitude(), l2 = c2.magnitude();
    const float radius = 0.5f * (l0 + l1 + l2);  // as Radius()
    const Vec3 f = view.forward;
    // The fog's distance is the depth in front of the camera (1 in a parallel view).
    const float depth = view.orthographic ? 1.0f : Vec3::Dot(centre - view.position, f);
    const float farthest =
        view.orthographic
            ? 1.0f
            : depth + 0.5f * (std::fabs(Vec3::Dot(c0, f)) + std::fabs(Vec3::Dot(c1, f)) + std::fabs(Vec3::Dot(c2, f)));
    const bool large = radius > kLargeRadius;
    const bool fogged = farthest > fogStart;
    // A level piece of road or ground that the fog's start crosses: the part before it goes without fog.
    if (mayCut && large && fogged && (box || plane) && SplitAtFog(inst, box, view, fogStart, nearer, farther)) {
      ++lastFogCuts_;
      return false;
    }
    const uint8_t group = large ? (fogged ? LargeFogged : LargeFogless) : (fogged ? SmallFogged : SmallFogless);
    // Pixels the largest half size spans at the centre's depth.
    const float halfSize = 0.5f * std::max({l0, l1, l2});
    const float pixels = view.orthographic ? halfSize * pixelsPerUnit : halfSize * pixelsPerUnit / std::max(depth, 1e-3f);
    const bool coarse = kind.coarseVertexCount > 0 && pixels < kCoarsePixels;
    if (coarse) ++lastCoarse_;
    keys_.push_back({static_cast<uint8_t>(group * 2 + (coarse ? 1 : 0)), depth, static_cast<uint32_t>(work_.size())});
    work_.push_back(inst);
    return true;
  };
  for (const Instance& inst : list) {
    if (OutOfView(inst)) {
      ++lastCulled_;
      continue;
    }
    if (add(inst, true)) continue;
    const Instance a = nearer, b = farther;
    add(a, false);
    add(b, false);
  }
  std::sort(keys_.begin(), keys_.end(), [](const Keyed& a, const Keyed& b) {
    if (a.slot != b.slot) return a.slot < b.slot;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.index < b.index;
  });
  kind.drawn.clear();
  kind.slots.fill(0);
  for (const Keyed& k : keys_) {
    kind.drawn.push_back(work_[k.index]);
    ++kind.slots[k.slot + 1u];
  }
  for (size_t slot = 1; slot <= kSlotCount; ++slot) kind.slots[slot] += kind.slots[slot - 1];
}

float MeshBatch::Radius(const float* m) {
  // The primitive fills the unit cube around its origin, the columns' half
  // lengths away along each axis: no point of it is farther from the centre
  // than half the three together.
  return 0.5f * (Vec3(m[0], m[1], m[2]).magnitude() + Vec3(m[4], m[5], m[6]).magnitude() +
                 Vec3(m[8], m[9], m[10]).magnitude());
}

bool MeshBatch::OutOfView(const Instance& inst) const {
  const float* m = inst.model;
  const float radius = Radius(m);
  for (const auto& plane : frustum_)
    if (plane[0] * m[12] + plane[1] * m[13] + plane[2] * m[14] + plane[3] < -radius) return true;
  return false;
}

void MeshBatch::PointInstances(const Kind& kind, uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, kind.instances);
  const uintptr_t base = static_cast<uintptr_t>(first) * sizeof(Instance);
  for (GLuint a = 0; a < kInstanceAttributes; ++a)
    glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
}

void MeshBatch::CutGround(const RenderView& view) {
  const std::vector<Instance>& planes = kinds_[static_cast<size_t>(MeshRenderer::Primitive::Plane)].opaque;
  planes_.clear();
  lastCutPlanes_ = 0;
  // Parallel looks can pass level under a cover's edge: an orthographic view keeps its ground whole.
  if (view.orthographic) {
    planes_.assign(planes.begin(), planes.end());
    return;
  }
  cutter_.Clear();
  GroundCutter::Area area;
  for (const Instance& inst : kinds_[static_cast<size_t>(MeshRenderer::Primitive::Box)].opaque)
    if (GroundCutter::AreaOf(inst.model, true, area)) cutter_.AddCover(area);
  for (const Instance& inst : planes)
    if (GroundCutter::AreaOf(inst.model, false, area)) cutter_.AddCover(area);
  for (const Instance& inst : planes) {
    if (!GroundCutter::AreaOf(inst.model, false, area) || !cutter_.Cut(area, view.position.y, pieces_)) {
      planes_.push_back(inst);
      continue;
    }
    ++lastCutPlanes_;
    for (const GroundCutter::Area& piece : pieces_) {
      Instance p = inst;
      p.model[0] = piece.x1 - piece.x0;
      p.model[10] = piece.z1 - piece.z0;
      p.model[12] = 0.5f * (piece.x0 + piece.x1);
      p.model[14] = 0.5f * (piece.z0 + piece.z1);
      planes_.push_back(p);
    }
  }
}

void MeshBatch::DrawBlended(const RenderView& view, bool depthTest) {
  bool any = false;
  for (Kind& kind : kinds_) any = any || !kind.blended.empty();
  if (!any) return;
  Bind(view, true);
  if (!depthTest) glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (Kind& kind : kinds_) {
    if (kind.blended.empty()) continue;
    Upload(kind, kind.blended);
    glBindVertexArray(kind.vao);
    PointInstances(kind, 0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, kind.vertexCount, static_cast<GLsizei>(kind.blended.size()));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void MeshBatch::Bind(const RenderView& view, bool fogged) {
  const RenderSettings& s = RenderSettings::current();
  const Program& p = fogged ? fogged_ : fogless_;
  p.gl->Use();
  GlProgram::Set(p.uViewProjection, view.viewProjection);
  GlProgram::Set(p.uLightDir, s.lightDirection.normalized());
  GlProgram::Set(p.uLight, Vec3(s.lightColor.r, s.lightColor.g, s.lightColor.b));
  GlProgram::Set(p.uAmbient, Vec3(s.ambientColor.r, s.ambientColor.g, s.ambientColor.b));
  if (fogged) {
    GlProgram::Set(p.uFogColor, Vec3(s.fogColor.r, s.fogColor.g, s.fogColor.b));
    if (s.fog && s.fogEndDistance > s.fogStartDistance)
      GlProgram::Set(p.uFog, s.fogStartDistance, 1.0f / (s.fogEndDistance - s.fogStartDistance));
    else
      GlProgram::Set(p.uFog, 1e30f, 0.0f);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
}
