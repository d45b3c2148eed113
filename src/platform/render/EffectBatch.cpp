/*
 * Draws particles and line ribbons as soft-edged, blended triangles from one vertex buffer.
 * Collect copies the lists of enabled effects, and each Draw rebuilds the vertices for its own
 * view, since the quads turn towards that camera. One Collect can therefore serve several Draw
 * calls.
 */
#include "platform/render/EffectBatch.h"

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/effects/Emitter.h"
#include "platform/effects/LineRenderer.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderView.h"

namespace {

// Positions arrive in world space, already turned to the camera on the CPU, so the view-projection
// matrix is the only transform.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uv spans -1..1 across a particle and across a ribbon (u is 0 along it): a
// soft edge in both cases.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a <= 0.002) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Room for 512 quads of two triangles each.
constexpr size_t kInitialVertices = 6 * 512;

}  // namespace

EffectBatch::EffectBatch() {
  program_ = std::make_unique<GlProgram>("effects", kVertex, kFragment);
  uViewProjection_ = program_->Uniform("uViewProjection");
  emitters_.reserve(64);
  lines_.reserve(16);
  vertices_.reserve(kInitialVertices);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  capacity_ = kInitialVertices;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  // Position, uv and colour as floats: the offsets come to 0, 12 and 20 bytes, so Vertex must keep
  // the order in which Push fills it, without gaps.
  const GLint sizes[3] = {3, 2, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    offset += static_cast<size_t>(sizes[a]) * sizeof(float);
  }
  glBindVertexArray(0);
}

EffectBatch::~EffectBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// The effects keep lists of their enabled instances, as meshes do, so a frame
// never searches the scene by type.
void EffectBatch::Collect() {
  // These are plain pointers kept until the next Collect, which is why Draw asks each one whether
  // it is still alive.
  emitters_.assign(Emitter::all().begin(), Emitter::all().end());
  lines_.assign(LineRenderer::all().begin(), LineRenderer::all().end());
}

void EffectBatch::Push(Vec3 p, float u, float v, Rgba c) { vertices_.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a}); }

void EffectBatch::AddLine(const LineRenderer& line, const RenderView& view) {
  const auto points = line.points();
  const float half = line.width * 0.5f;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 a = points[i], b = points[i + 1];
    const Vec3 along = b - a;
    // Across the segment, in the plane facing the camera.
    const Vec3 eye = view.orthographic ? -view.forward : view.position - (a + b) * 0.5f;
    Vec3 side = Vec3::Cross(along, eye).normalized() * half;
    // A segment without length, or one pointing straight at the eye, yields no sideways direction;
    // the camera's up stands in.
    if (side == Vec3::zero()) side = view.up * half;
    Push(a - side, 0, -1, line.colour);
    Push(a + side, 0, 1, line.colour);
    Push(b + side, 0, 1, line.colour);
    Push(a - side, 0, -1, line.colour);
    Push(b + side, 0, 1, line.colour);
    Push(b - side, 0, -1, line.colour);
  }
}

// Builds the vertices for this view, uploads them and draws them in a single call. Particles go in
// before lines, each in list order with no sorting by depth.
void EffectBatch::Draw(const RenderView& view, bool depthTest) {
  vertices_.clear();
  lastParticles_ = 0;
  for (const Emitter* e : emitters_) {
    if (!e->alive() || !view.cullingMask.Contains(e->entity().layer())) continue;
    for (const Emitter::Particle& p : e->particles()) {
      const float half = p.size * 0.5f;
      if (half <= 0.0f || p.colour.a <= 0.0f) continue;
      const Vec3 r = view.right * half, u = view.up * half;
      // The corners have uv length of about 1.41, beyond the fade's end at 1, so the square shows
      // as a round disc.
      Push(p.position - r - u, -1, -1, p.colour);
      Push(p.position - r + u, -1, 1, p.colour);
      Push(p.position + r + u, 1, 1, p.colour);
      Push(p.position - r - u, -1, -1, p.colour);
      Push(p.position + r + u, 1, 1, p.colour);
      Push(p.position + r - u, 1, -1, p.colour);
      ++lastParticles_;
    }
  }
  for (const LineRenderer* l : lines_)
    if (l->alive() && l->isShown() && view.cullingMask.Contains(l->entity().layer())) AddLine(*l, view);
  // Leaves before any GL state is touched.
  if (vertices_.empty()) return;

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Grows by doubling, so 7000 vertices take the capacity from 3072 through 6144 to 12288. The
  // larger storage must exist before the upload below, which cannot extend the buffer.
  if (vertices_.size() > capacity_) {
    while (capacity_ < vertices_.size()) capacity_ *= 2;
    ++storageGrowths_;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  program_->Use();
  GlProgram::Set(uViewProjection_, view.viewProjection);
  if (depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Effects are tested against depth but do not write it, so a nearly transparent quad cannot hide
  // another drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one so that coverage adds up: 0.5 over 0.5 gives 0.75,
  // where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  // Depth writes come back on here, as a later depth clear would otherwise have no effect.
  // Blending, culling and the depth test stay as set above.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}
