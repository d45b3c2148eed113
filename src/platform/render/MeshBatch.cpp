#include "platform/render/MeshBatch.h"

#include <epoxy/gl.h>

#include <cstddef>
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

constexpr size_t kInitialInstances = 64;

void Copy(const Rgba& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

MeshBatch::MeshBatch() {
  program_ = std::make_unique<GlProgram>("mesh", kVertex, kFragment);
  uViewProjection_ = program_->Uniform("uViewProjection");
  uLightDir_ = program_->Uniform("uLightDir");
  uLight_ = program_->Uniform("uLight");
  uAmbient_ = program_->Uniform("uAmbient");
  uFogColor_ = program_->Uniform("uFogColor");
  uFog_ = program_->Uniform("uFog");
  planes_.reserve(kInitialInstances);
  pieces_.reserve(GroundCutter::kMostPieces);

  std::vector<Vec3> triangles;
  for (int k = 0; k < MeshRenderer::kPrimitiveCount; ++k) {
    Kind& kind = kinds_[static_cast<size_t>(k)];
    Primitives::Build(static_cast<MeshRenderer::Primitive>(k), triangles);
    kind.vertexCount = static_cast<int>(triangles.size());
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
    for (int a = 0; a < 6; ++a) {
      const GLuint location = static_cast<GLuint>(2 + a);
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(a * 4 * sizeof(float))));
      glVertexAttribDivisor(location, 1);
    }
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

void MeshBatch::Draw(const RenderView& view) {
  for (Kind& kind : kinds_) {
    kind.opaque.clear();
    kind.blended.clear();
  }
  lastInstances_ = 0;
  lastCutPlanes_ = 0;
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
    (r->color.a < 1.0f ? kind.blended : kind.opaque).push_back(inst);
    ++lastInstances_;
  }
  if (lastInstances_ == 0) return;
  CutGround(view);
  Bind(view);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (Kind& kind : kinds_) {
    const bool plane = &kind == &kinds_[static_cast<size_t>(MeshRenderer::Primitive::Plane)];
    const std::vector<Instance>& list = plane ? planes_ : kind.opaque;
    if (list.empty()) continue;
    Upload(kind, list);
    glBindVertexArray(kind.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, kind.vertexCount, static_cast<GLsizei>(list.size()));
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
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

void MeshBatch::DrawBlended(const RenderView& view) {
  bool any = false;
  for (Kind& kind : kinds_) any = any || !kind.blended.empty();
  if (!any) return;
  Bind(view);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (Kind& kind : kinds_) {
    if (kind.blended.empty()) continue;
    Upload(kind, kind.blended);
    glBindVertexArray(kind.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, kind.vertexCount, static_cast<GLsizei>(kind.blended.size()));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void MeshBatch::Bind(const RenderView& view) {
  const RenderSettings& s = RenderSettings::current();
  program_->Use();
  GlProgram::Set(uViewProjection_, view.viewProjection);
  GlProgram::Set(uLightDir_, s.lightDirection.normalized());
  GlProgram::Set(uLight_, Vec3(s.lightColor.r, s.lightColor.g, s.lightColor.b));
  GlProgram::Set(uAmbient_, Vec3(s.ambientColor.r, s.ambientColor.g, s.ambientColor.b));
  GlProgram::Set(uFogColor_, Vec3(s.fogColor.r, s.fogColor.g, s.fogColor.b));
  if (s.fog && s.fogEndDistance > s.fogStartDistance)
    GlProgram::Set(uFog_, s.fogStartDistance, 1.0f / (s.fogEndDistance - s.fogStartDistance));
  else
    GlProgram::Set(uFog_, 1e30f, 0.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
}
