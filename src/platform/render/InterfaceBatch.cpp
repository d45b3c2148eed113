#include "platform/render/InterfaceBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mat4.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiShadow.h"

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aSize;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec2 vSize;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vSize = max(aSize, vec2(1.0));
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Shapes are signed distances (negative inside), antialiased over one pixel.
// Icons are drawn in a square of side min(width, height) at the centre, in
// units where that square spans -1..1.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec2 vSize;
uniform sampler2D uAtlas;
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
// Paints a layer of colour c where the distance d is inside, over what is there.
void layer(inout vec4 acc, float d, float aa, vec3 c) {
  float a = clamp(0.5 - d / aa, 0.0, 1.0);
  acc.rgb = mix(acc.rgb, c, a);
  acc.a = max(acc.a, a);
}

vec4 icon(int code, vec2 q, float aa) {
  vec4 acc = vec4(0.0);
  if (code == 10) {  // coin
    float r = length(q);
    layer(acc, r - 0.95, aa, vec3(0.80, 0.46, 0.04));
    layer(acc, r - 0.74, aa, vec3(1.00, 0.78, 0.13));
    layer(acc, roundBox(q, vec2(0.14, 0.42), 0.12), aa, vec3(0.90, 0.58, 0.06));
    layer(acc, length(q - vec2(-0.42, 0.42)) - 0.1, aa, vec3(1.0, 0.95, 0.7));
  } else if (code == 11) {  // heart
    vec2 h = q * 0.62 + vec2(0.0, 0.58);
    layer(acc, heart(h) / 0.62, aa, vec3(0.95, 0.2, 0.3));
    layer(acc, length(q - vec2(-0.42, 0.35)) - 0.14, aa, vec3(1.0, 0.6, 0.65));
  } else if (code == 12) {  // car, side view, facing right
    layer(acc, roundBox(q - vec2(-0.08, 0.18), vec2(0.5, 0.26), 0.16), aa, vec3(0.16, 0.45, 0.85));
    layer(acc, roundBox(q - vec2(0.0, -0.18), vec2(0.92, 0.24), 0.14), aa, vec3(0.2, 0.58, 0.98));
    layer(acc, roundBox(q - vec2(-0.08, 0.2), vec2(0.36, 0.14), 0.08), aa, vec3(0.72, 0.9, 1.0));
    layer(acc, length(q - vec2(-0.5, -0.46)) - 0.23, aa, vec3(0.14, 0.14, 0.17));
    layer(acc, length(q - vec2(0.5, -0.46)) - 0.23, aa, vec3(0.14, 0.14, 0.17));
    layer(acc, length(q - vec2(-0.5, -0.46)) - 0.09, aa, vec3(0.75, 0.75, 0.8));
    layer(acc, length(q - vec2(0.5, -0.46)) - 0.09, aa, vec3(0.75, 0.75, 0.8));
  } else if (code == 13) {  // hand pointing up
    float palm = roundBox(q - vec2(0.08, -0.38), vec2(0.46, 0.42), 0.22);
    float finger = roundBox(q - vec2(-0.2, 0.3), vec2(0.15, 0.56), 0.15);
    float thumb = roundBox(q - vec2(-0.44, -0.26), vec2(0.14, 0.26), 0.14);
    float d = min(min(palm, finger), thumb);
    layer(acc, d - 0.07, aa, vec3(0.22, 0.16, 0.14));
    layer(acc, d, aa, vec3(1.0, 0.86, 0.72));
  } else if (code == 14) {  // warning sign
    float t = triangle((q - vec2(0.0, -0.18)) / 0.86) * 0.86 - 0.08;
    layer(acc, t, aa, vec3(0.15, 0.12, 0.1));
    layer(acc, t + 0.1, aa, vec3(1.0, 0.8, 0.1));
    layer(acc, roundBox(q - vec2(0.0, 0.06), vec2(0.08, 0.3), 0.07), aa, vec3(0.12, 0.1, 0.08));
    layer(acc, length(q - vec2(0.0, -0.42)) - 0.09, aa, vec3(0.12, 0.1, 0.08));
  }
  return acc;
}

bool filled(vec2 uv, vec2 p, float amount, int direction) {
  if (amount >= 1.0) return true;
  if (direction == 0) return uv.x <= amount;
  if (direction == 1) return uv.x >= 1.0 - amount;
  if (direction == 2) return uv.y <= amount;
  if (direction == 3) return uv.y >= 1.0 - amount;
  float turn = atan(p.x, p.y) / 6.28318531;  // 0 at the top, growing clockwise
  if (turn < 0.0) turn += 1.0;
  return turn <= amount;
}

void main() {
  int code = int(vShape.x + 0.5);
  vec4 c = vColor;
  if (code == 3) {
    c.a *= texture(uAtlas, vUv).r;
  } else {
    vec2 p = (vUv - 0.5) * vSize;  // pixels from the centre
    if (!filled(vUv, p, vShape.y, int(vShape.z + 0.5))) discard;
    if (code == 1) {
      float r = 0.3 * min(vSize.x, vSize.y);
      c.a *= clamp(0.5 - roundBox(p, vSize * 0.5, r), 0.0, 1.0);
    } else if (code == 2) {
      c.a *= clamp(0.5 - (length(p) - 0.5 * min(vSize.x, vSize.y)), 0.0, 1.0);
    } else if (code >= 10) {
      float halfSide = 0.5 * min(vSize.x, vSize.y);
      vec4 ic = icon(code, p / halfSide, 1.0 / halfSide);
      c *= ic;
    }
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

constexpr size_t kInitialQuads = 1024;
constexpr float kOutlineSigns[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

bool HasSprite(const UiImage& image, const char* name) { return image.sprite == name; }

}  // namespace

InterfaceBatch::InterfaceBatch(GlyphAtlas& atlas) : atlas_(atlas) {
  program_ = std::make_unique<GlProgram>("interface", kVertex, kFragment);
  uMatrix_ = program_->Uniform("uMatrix");
  uAtlas_ = program_->Uniform("uAtlas");
  vertices_.reserve(kInitialQuads * 4);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  vertexCapacity_ = kInitialQuads * 4;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  const GLint sizes[5] = {3, 2, 4, 4, 2};
  size_t offset = 0;
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    offset += static_cast<size_t>(sizes[a]) * sizeof(float);
  }
  glBindVertexArray(0);
}

InterfaceBatch::~InterfaceBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

InterfaceBatch::ShapeCode InterfaceBatch::ShapeOf(const UiImage& image) {
  if (!image.sprite.empty()) {
    if (HasSprite(image, "coin")) return ShapeCode::Coin;
    if (HasSprite(image, "heart")) return ShapeCode::Heart;
    if (HasSprite(image, "car")) return ShapeCode::Car;
    if (HasSprite(image, "hand")) return ShapeCode::Hand;
    if (HasSprite(image, "warning")) return ShapeCode::Warning;
  }
  switch (image.shape) {
    case UiImage::Shape::Rectangle: return ShapeCode::Rectangle;
    case UiImage::Shape::RoundedRectangle: return ShapeCode::RoundedRectangle;
    case UiImage::Shape::Circle: return ShapeCode::Circle;
  }
  return ShapeCode::Rectangle;
}

void InterfaceBatch::Add(const InterfaceRoot& root) {
  for (const InterfaceRoot::DrawItem& item : root.items()) {
    if (item.color.a <= 0.0f && item.outline == nullptr && item.shadow == nullptr) continue;
    if (item.groupAlpha <= 0.0f) continue;
    const Rect& r = item.localRect;
    if (r.width <= 0.0f || r.height <= 0.0f) continue;
    Frame frame{item.corners[0], (item.corners[3] - item.corners[0]) / r.width,
                (item.corners[1] - item.corners[0]) / r.height};
    if (item.graphic->kind() == UiGraphic::Kind::Image)
      AddImage(item, *static_cast<const UiImage*>(item.graphic), frame);
    else
      AddText(item, *static_cast<const TextLabel*>(item.graphic), frame);
  }
}

void InterfaceBatch::Quad(const Vec3 c[4], float u0, float v0, float u1, float v1, Rgba color, ShapeCode shape,
                          float fill, float fillDirection, Vec2 pixelSize) {
  const float s = static_cast<float>(shape);
  const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  for (int k = 0; k < 4; ++k)
    vertices_.push_back({c[k].x, c[k].y, c[k].z, uv[k][0], uv[k][1], color.r, color.g, color.b, color.a, s, fill,
                         fillDirection, 0.0f, pixelSize.x, pixelSize.y});
}

void InterfaceBatch::AddImage(const InterfaceRoot::DrawItem& item, const UiImage& image, const Frame& frame) {
  const ShapeCode shape = ShapeOf(image);
  const float ppu = item.pixelsPerUnit > 0.0f ? item.pixelsPerUnit : 1.0f;
  const Vec2 pixels{item.localRect.width * ppu, item.localRect.height * ppu};
  const float fill = image.fillAmount();
  if (fill <= 0.0f) return;
  const float direction = static_cast<float>(image.fillDirection);
  const Rect& r = item.localRect;
  auto copy = [&](Vec2 offset, Rgba color) {
    Vec3 c[4] = {frame.At(offset.x, offset.y), frame.At(offset.x, r.height + offset.y),
                 frame.At(r.width + offset.x, r.height + offset.y), frame.At(r.width + offset.x, offset.y)};
    Quad(c, 0, 0, 1, 1, color, shape, fill, direction, pixels);
  };
  if (item.shadow != nullptr) copy(item.shadow->effectDistance, item.shadow->effectColor.WithAlpha(item.shadow->effectColor.a * item.groupAlpha));
  if (item.outline != nullptr) {
    const Vec2 d = item.outline->effectDistance;
    const Rgba oc = item.outline->effectColor.WithAlpha(item.outline->effectColor.a * item.groupAlpha);
    for (const auto& s : kOutlineSigns) copy({d.x * s[0], d.y * s[1]}, oc);
  }
  if (item.color.a > 0.0f) Quad(item.corners, 0, 0, 1, 1, item.color, shape, fill, direction, pixels);
}

void InterfaceBatch::AddText(const InterfaceRoot::DrawItem& item, const TextLabel& label, const Frame& frame) {
  if (label.text().empty() || !atlas_.valid()) return;
  if (item.shadow != nullptr)
    AddTextPass(item, label, frame, item.shadow->effectDistance,
                item.shadow->effectColor.WithAlpha(item.shadow->effectColor.a * item.groupAlpha));
  if (item.outline != nullptr) {
    const Vec2 d = item.outline->effectDistance;
    const Rgba oc = item.outline->effectColor.WithAlpha(item.outline->effectColor.a * item.groupAlpha);
    for (const auto& s : kOutlineSigns) AddTextPass(item, label, frame, {d.x * s[0], d.y * s[1]}, oc);
  }
  if (item.color.a > 0.0f) AddTextPass(item, label, frame, {0, 0}, item.color);
}

void InterfaceBatch::AddTextPass(const InterfaceRoot::DrawItem& item, const TextLabel& label, const Frame& frame,
                                 Vec2 offset, Rgba color) {
  const float size = static_cast<float>(label.drawnFontSize());
  if (size <= 0.0f) return;
  const float ppu = item.pixelsPerUnit > 0.0f ? item.pixelsPerUnit : 1.0f;
  const int step = GlyphAtlas::StepFor(size * ppu);
  const float k = size / static_cast<float>(GlyphAtlas::kSizeSteps[static_cast<size_t>(step)]);
  const std::string& text = label.text();
  const Rect& r = item.localRect;
  const float lineHeight = atlas_.lineSkip(step) * k;

  int lines = 1;
  for (char ch : text) lines += ch == '\n' ? 1 : 0;
  const float block = static_cast<float>(lines) * lineHeight;
  const int column = static_cast<int>(label.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(label.alignment) / 3;     // upper, middle, lower
  float top = row == 0 ? r.height : row == 1 ? (r.height + block) * 0.5f : block;
  float baseline = top - atlas_.ascent(step) * k + offset.y;

  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
    float width = 0.0f;
    for (size_t i = 0; i < line.size();) {
      const GlyphAtlas::Glyph* g = atlas_.Find(GlyphAtlas::NextCodepoint(line, i), step);
      if (g != nullptr) width += g->advance * k;
    }
    float pen = column == 0 ? 0.0f : column == 1 ? (r.width - width) * 0.5f : r.width - width;
    pen += offset.x;
    const Vec2 glyphPixels{1.0f, 1.0f};
    for (size_t i = 0; i < line.size();) {
      const GlyphAtlas::Glyph* g = atlas_.Find(GlyphAtlas::NextCodepoint(line, i), step);
      if (g == nullptr) continue;
      if (g->width > 0.0f) {
        const float x0 = pen + g->left * k, x1 = x0 + g->width * k;
        const float y1 = baseline + g->top * k, y0 = y1 - g->height * k;
        Vec3 c[4] = {frame.At(x0, y0), frame.At(x0, y1), frame.At(x1, y1), frame.At(x1, y0)};
        Quad(c, g->u0, g->v1, g->u1, g->v0, color, ShapeCode::Glyph, 1.0f, 0.0f, glyphPixels);
      }
      pen += g->advance * k;
    }
    baseline -= lineHeight;
    lineStart = lineEnd + 1;
  }
}

void InterfaceBatch::Flush(const Mat4& matrix, bool depthTest) {
  if (vertices_.empty()) return;
  const size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertices_.size() > vertexCapacity_) {
    while (vertexCapacity_ < vertices_.size()) vertexCapacity_ *= 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  if (quads > quadCapacity_) {
    // Two triangles per quad over its four vertices; made again only when the interface outgrows it.
    size_t capacity = std::max(quadCapacity_ * 2, std::max(quads, kInitialQuads));
    std::vector<uint32_t> indices(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
      const auto b = static_cast<uint32_t>(q * 4);
      const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    quadCapacity_ = capacity;
  }
  program_->Use();
  GlProgram::Set(uMatrix_, matrix);
  GlProgram::Set(uAtlas_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_.texture());
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  vertices_.clear();
}
