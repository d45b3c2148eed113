#include "platform/render/SkyPass.h"

#include <epoxy/gl.h>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"

namespace {

constexpr const char* kVertex = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uHalf;
out vec3 vDirection;
void main() {
  vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vDirection = uForward + uRight * ndc.x * uHalf.x + uUp * ndc.y * uHalf.y;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  float h = normalize(vDirection).y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uZenith, pow(smoothstep(0.0, 0.75, h), 0.8))
                    : mix(uHorizon, uGround, smoothstep(0.0, 0.2, -h));
  fragColor = vec4(c, 1.0);
}
)";

Vec3 Rgb(const Rgba& c) { return {c.r, c.g, c.b}; }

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
  glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vao_); }

void SkyPass::Draw(const RenderView& view) {
  const RenderSettings& s = RenderSettings::current();
  program_->Use();
  GlProgram::Set(uForward_, view.forward);
  GlProgram::Set(uRight_, view.right);
  GlProgram::Set(uUp_, view.up);
  // An orthographic camera sees one direction; a small spread keeps a gentle gradient.
  if (view.orthographic)
    GlProgram::Set(uHalf_, 0.3f * view.halfWidth / view.halfHeight, 0.3f);
  else
    GlProgram::Set(uHalf_, view.halfWidth, view.halfHeight);
  GlProgram::Set(uZenith_, Rgb(s.skyZenith));
  GlProgram::Set(uHorizon_, Rgb(s.skyHorizon));
  GlProgram::Set(uGround_, Rgb(s.skyGround));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}
