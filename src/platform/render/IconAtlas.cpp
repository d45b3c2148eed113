/*
 * Renders a fixed set of small pictures into one texture when the object is constructed, then only
 * serves that texture and a name-to-cell lookup. The constructor runs one shader program once per
 * cell, moving the viewport along the row, and builds the mipmaps after the last cell. The
 * position of a name in the name table is at once its cell in the row and the code that the shader
 * branches on, so lookup and drawing agree only while those orders match.
 */
#include "platform/render/IconAtlas.h"

#include <epoxy/gl.h>

#include <array>

#include "platform/render/GlProgram.h"

namespace {

// The order must follow the code branches in the fragment shader: "car" is entry 2, drawn by code
// == 2 into the third cell.
constexpr std::array<std::string_view, IconAtlas::kIconCount> kNames = {"coin", "heart", "car", "hand", "warning"};

// One triangle with corners (-1,-1), (3,-1) and (-1,3) covers the whole viewport, so no vertex
// buffer is needed. Clipping leaves vQ running from -1 to 1 across the cell.
constexpr const char* kVertex = R"(#version 330 core
out vec2 vQ;
void main() {
  vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vQ = ndc;
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Each icon spans -1..1 in both axes of its cell, y up.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vQ;
uniform int uCode;
uniform float uPixel;
out vec4 fragColor;
float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float dot2(vec2 v) { return dot(v, v); }
float heart(vec2 p) {
  p.x = abs(p.x);
  if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
  return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float triangle(vec2 p) {
  const float k = sqrt(3.0);
  p.x = abs(p.x) - 1.0;
  p.y = p.y + 1.0 / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -2.0, 0.0);
  return -length(p) * sign(p.y);
}
// Paints a layer of colour c where the distance d is inside, over what is
// there. Outside every layer the colour stays the outermost one's (with alpha
// 0), so filtering the texture never darkens the edges.
void layer(inout vec4 acc, float d, float aa, vec3 c) {
  float a = clamp(0.5 - d / aa, 0.0, 1.0);
  acc.rgb = acc.a > 0.0 ? mix(acc.rgb, c, a) : c;
  acc.a = max(acc.a, a);
}

vec4 icon(int code, vec2 q, float aa) {
  vec4 acc = vec4(0.0);
  if (code == 0) {  // coin
    float r = length(q);
    layer(acc, r - 0.95, aa, vec3(0.80, 0.46, 0.04));
    layer(acc, r - 0.74, aa, vec3(1.00, 0.78, 0.13));
    layer(acc, roundBox(q, vec2(0.14, 0.42), 0.12), aa, vec3(0.90, 0.58, 0.06));
    layer(acc, length(q - vec2(-0.42, 0.42)) - 0.1, aa, vec3(1.0, 0.95, 0.7));
  } else if (code == 1) {  // heart
    vec2 h = q * 0.62 + vec2(0.0, 0.58);
    layer(acc, heart(h) / 0.62, aa, vec3(0.95, 0.2, 0.3));
    layer(acc, length(q - vec2(-0.42, 0.35)) - 0.14, aa, vec3(1.0, 0.6, 0.65));
  } else if (code == 2) {  // car, side view, facing right
    layer(acc, roundBox(q - vec2(-0.08, 0.18), vec2(0.5, 0.26), 0.16), aa, vec3(0.16, 0.45, 0.85));
    layer(acc, roundBox(q - vec2(0.0, -0.18), vec2(0.92, 0.24), 0.14), aa, vec3(0.2, 0.58, 0.98));
    layer(acc, roundBox(q - vec2(-0.08, 0.2), vec2(0.36, 0.14), 0.08), aa, vec3(0.72, 0.9, 1.0));
    layer(acc, length(q - vec2(-0.5, -0.46)) - 0.23, aa, vec3(0.14, 0.14, 0.17));
    layer(acc, length(q - vec2(0.5, -0.46)) - 0.23, aa, vec3(0.14, 0.14, 0.17));
    layer(acc, length(q - vec2(-0.5, -0.46)) - 0.09, aa, vec3(0.75, 0.75, 0.8));
    layer(acc, length(q - vec2(0.5, -0.46)) - 0.09, aa, vec3(0.75, 0.75, 0.8));
  } else if (code == 3) {  // hand pointing up
    float palm = roundBox(q - vec2(0.08, -0.38), vec2(0.46, 0.42), 0.22);
    float finger = roundBox(q - vec2(-0.2, 0.3), vec2(0.15, 0.56), 0.15);
    float thumb = roundBox(q - vec2(-0.44, -0.26), vec2(0.14, 0.26), 0.14);
    float d = min(min(palm, finger), thumb);
    layer(acc, d - 0.07, aa, vec3(0.22, 0.16, 0.14));
    layer(acc, d, aa, vec3(1.0, 0.86, 0.72));
  } else if (code == 4) {  // warning sign
    float t = triangle((q - vec2(0.0, -0.18)) / 0.86) * 0.86 - 0.08;
    layer(acc, t, aa, vec3(0.15, 0.12, 0.1));
    layer(acc, t + 0.1, aa, vec3(1.0, 0.8, 0.1));
    layer(acc, roundBox(q - vec2(0.0, 0.06), vec2(0.08, 0.3), 0.07), aa, vec3(0.12, 0.1, 0.08));
    layer(acc, length(q - vec2(0.0, -0.42)) - 0.09, aa, vec3(0.12, 0.1, 0.08));
  }
  return acc;
}

void main() { fragColor = icon(uCode, vQ, uPixel); }
)";

}  // namespace

// Compares whole names, case included, so an empty or unknown name gives -1.
// InterfaceBatch::ShapeOf adds the result to FirstIcon: "hand" is 3 and becomes shape code 13,
// from which the shader takes 10 again to find the cell.
int IconAtlas::IndexOf(std::string_view sprite) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == sprite) return static_cast<int>(i);
  return -1;
}

IconAtlas::IconAtlas() {
  // The binding and viewport are saved because the drawing below replaces both.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Five cells of 128 pixels make a 640 by 128 texture. Its contents start undefined, which does
  // no harm because each cell is fully overwritten.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kIconCount * kCellPixels, kCellPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  unsigned framebuffer = 0, vao = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  // A core profile refuses to draw without a bound vertex array, even when the shader reads no
  // attributes.
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  {
    GlProgram program("icons", kVertex, kFragment);
    program.Use();
    // The width of one pixel in icon units: a cell spans 2 units over 128 pixels, so 0.015625.
    // Edges are smoothed over this distance.
    GlProgram::Set(program.Uniform("uPixel"), 2.0f / kCellPixels);
    const int code = program.Uniform("uCode");
    glDisable(GL_DEPTH_TEST);
    // With blending off, colour and alpha are stored as computed, so transparent pixels keep the
    // edge colour that filtering relies on.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    for (int i = 0; i < kIconCount; ++i) {
      // Icon 2 gets x from 256 to 383; clipping to the viewport keeps the oversized triangle out
      // of neighbouring cells.
      glViewport(i * kCellPixels, 0, kCellPixels, kCellPixels);
      GlProgram::Set(code, i);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao);
  // Rebound before the delete, since deleting the bound framebuffer would switch the binding to 0.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  // Has to come after the loop, as the smaller levels are computed from the finished cells.
  glGenerateMipmap(GL_TEXTURE_2D);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Needs the GL context current, as the constructor does. Copying is disabled, so the texture name
// has one owner and is deleted once.
IconAtlas::~IconAtlas() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}
