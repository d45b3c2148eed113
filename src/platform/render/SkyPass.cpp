#include "platform/render/SkyPass.h"

#include <epoxy/gl.h>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"

namespace {

// The gradient is worked out at the vertices of kBands horizontal bands across
// the screen and interpolated: the pixels only copy a colour. It is drawn at the
// far plane after the opaque scene, so only the sky that shows costs anything.
constexpr int kBands = SkyPass::kBands;
// How far below the horizon the ground colour is reached (the sine of the
// direction's angle); the vertex shader's smoothstep uses the same.
constexpr float kGroundFoot = 0.2f;

constexpr const char* kVertex = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uHalf;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uBands;
uniform float uGroundFoot;
out vec3 vColor;
void main() {
  // A strip: even vertices on the left edge, odd ones on the right.
  vec2 ndc = vec2((gl_VertexID % 2) == 0 ? -1.0 : 1.0, -1.0 + 2.0 * float(gl_VertexID / 2) / uBands);
  vec3 direction = uForward + uRight * ndc.x * uHalf.x + uUp * ndc.y * uHalf.y;
  float h = normalize(direction).y;
  vColor = h >= 0.0 ? mix(uHorizon, uZenith, pow(smoothstep(0.0, 0.75, h), 0.8))
                    : mix(uHorizon, uGround, smoothstep(0.0, uGroundFoot, -h));
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

Vec3 Rgb(const Rgba& c) { return {c.r, c.g, c.b}; }

// The spread of the view across the strip, as the vertex shader takes it.
Vec3 HalfExtents(const RenderView& view) {
  // An orthographic camera sees one direction; a small spread keeps a gentle gradient.
  if (view.orthographic) return {0.3f * view.halfWidth / view.halfHeight, 0.3f, 0.0f};
  return {view.halfWidth, view.halfHeight, 0.0f};
}

// True when both ends of the strip's row `row` look far enough down to show
// only the ground colour (with a margin for the shader's rounding).
bool RowIsGround(const RenderView& view, Vec3 half, int row) {
  const float y = -1.0f + 2.0f * static_cast<float>(row) / static_cast<float>(kBands);
  for (float x : {-1.0f, 1.0f}) {
    const Vec3 direction = view.forward + view.right * (x * half.x) + view.up * (y * half.y);
    if (direction.normalized().y > -kGroundFoot - 1e-3f) return false;
  }
  return true;
}

}  // namespace

SkyPass::SkyPass() {
  program_ = std::make_unique<GlProgram>("sky", kVertex, kFragment);
  uForward_ = program_->Uniform("uForward");
  uRight_ = program_->Uniform("uRight");
  uUp_ = program_->Uniform("uUp");
  uHalf_ = program_->Uniform("uHalf");
  uZenith_ = program_->Uniform("uZenith");
  uHorizon_ = program_->Uniform("uHorizon");
  uGround_ = program_->Uniform("uGround");
  uBands_ = program_->Uniform("uBands");
  uGroundFoot_ = program_->Uniform("uGroundFoot");
  glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vao_); }

Rgba SkyPass::ClearColour() { return RenderSettings::current().skyGround.WithAlpha(1.0f); }

void SkyPass::Draw(const RenderView& view) {
  const Vec3 half = HalfExtents(view);
  // The bands from the bottom whose both rows are plain ground are the clear's colour already.
  int first = 0;
  while (first < kBands && RowIsGround(view, half, first) && RowIsGround(view, half, first + 1)) ++first;
  lastBands_ = kBands - first;
  if (lastBands_ == 0) return;
  const RenderSettings& s = RenderSettings::current();
  program_->Use();
  GlProgram::Set(uForward_, view.forward);
  GlProgram::Set(uRight_, view.right);
  GlProgram::Set(uUp_, view.up);
  GlProgram::Set(uHalf_, half.x, half.y);
  GlProgram::Set(uZenith_, Rgb(s.skyZenith));
  GlProgram::Set(uHorizon_, Rgb(s.skyHorizon));
  GlProgram::Set(uGround_, Rgb(s.skyGround));
  GlProgram::Set(uBands_, static_cast<float>(kBands));
  GlProgram::Set(uGroundFoot_, kGroundFoot);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  // gl_VertexID counts from `first`, so the shader places the bands it is given.
  glDrawArrays(GL_TRIANGLE_STRIP, 2 * first, 2 * (lastBands_ + 1));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}
