#include "platform/render/InterfaceBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mat4.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/IconAtlas.h"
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

// Plain rectangles and plain text carry only a position, a colour and (text) a
// place in the atlas.
constexpr const char* kPlainVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
flat out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// A fully filled rectangle is its colour: most of the interface's pixels.
constexpr const char* kPlainFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Text with no outline or shadow reads its glyph once.
constexpr const char* kPlainTextFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float a = vColor.a * texture(uAtlas, vUv).r;
  if (a <= 0.002) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

constexpr const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 5) in vec4 aOutline;
layout(location = 6) in vec4 aShadow;
layout(location = 7) in vec4 aOffsets;
uniform mat4 uMatrix;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vOutline;
flat out vec4 vShadow;
flat out vec4 vOffsets;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vShadow = aShadow;
  vOffsets = aOffsets;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The glyph over its outline over its shadow, composed here so that the pixels
// are blended into the frame once. A copy moved by d shows at p what the glyph
// has at p - d; the outline's four copies sit on the diagonals.
constexpr const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vOutline;
flat in vec4 vShadow;
flat in vec4 vOffsets;
uniform sampler2D uAtlas;
out vec4 fragColor;
vec4 over(vec4 top, vec4 below) {
  float a = top.a + below.a * (1.0 - top.a);
  vec3 rgb = (top.rgb * top.a + below.rgb * below.a * (1.0 - top.a)) / max(a, 1e-4);
  return vec4(rgb, a);
}
void main() {
  vec2 o = vOffsets.xy;
  float outline = max(max(texture(uAtlas, vUv + o).r, texture(uAtlas, vUv - o).r),
                      max(texture(uAtlas, vUv + vec2(o.x, -o.y)).r, texture(uAtlas, vUv + vec2(-o.x, o.y)).r));
  float shadow = texture(uAtlas, vUv - vOffsets.zw).r;
  vec4 c = vec4(vShadow.rgb, vShadow.a * shadow);
  c = over(vec4(vOutline.rgb, vOutline.a * outline), c);
  c = over(vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r), c);
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Shapes are rounded boxes in pixels (a rectangle has radius 0, a circle is a
// square box of full radius), antialiased over one pixel; icons are read from
// their texture. Every branch is cheap: a software rasteriser runs them all.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec2 vSize;
uniform sampler2D uIcons;
uniform float uIconCount;
out vec4 fragColor;

float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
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
  vec2 p = (vUv - 0.5) * vSize;  // pixels from the centre
  float side = min(vSize.x, vSize.y);
  {
    if (!filled(vUv, p, vShape.y, int(vShape.z + 0.5))) discard;
    if (code >= 10) {
      // Icons sit in a square of the shorter side, centred.
      vec2 q = p / side + 0.5;
      vec4 icon = texture(uIcons, vec2((float(code - 10) + clamp(q.x, 0.0, 1.0)) / uIconCount, clamp(q.y, 0.0, 1.0)));
      float inside = step(0.0, q.x) * step(q.x, 1.0) * step(0.0, q.y) * step(q.y, 1.0);
      c *= icon * vec4(1.0, 1.0, 1.0, inside);
    } else if (code != 0) {
      float r = code == 2 ? 0.5 * side : 0.3 * side;
      vec2 extent = code == 2 ? vec2(0.5 * side) : 0.5 * vSize;
      c.a *= clamp(0.5 - roundBox(p, extent, r), 0.0, 1.0);
    }
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

constexpr size_t kInitialQuads = 1024;
constexpr float kOutlineSigns[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

}  // namespace

InterfaceBatch::InterfaceBatch(GlyphAtlas& atlas) : atlas_(atlas), icons_(std::make_unique<IconAtlas>()) {
  const char* const sources[kPassCount][3] = {{"interface opaque", kPlainVertex, kPlainFragment},
                                               {"interface plain", kPlainVertex, kPlainFragment},
                                               {"interface", kVertex, kFragment},
                                               {"text plain", kPlainVertex, kPlainTextFragment},
                                               {"text", kTextVertex, kTextFragment}};
  for (size_t i = 0; i < kPassCount; ++i) {
    Program& p = programs_[i];
    p.gl = std::make_unique<GlProgram>(sources[i][0], sources[i][1], sources[i][2]);
    p.uMatrix = p.gl->Uniform("uMatrix");
    p.uIcons = p.gl->Uniform("uIcons");
    p.uIconCount = p.gl->Uniform("uIconCount");
    p.uAtlas = p.gl->Uniform("uAtlas");
  }
  vertices_.reserve(kInitialQuads * 4);
  runs_.reserve(256);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  vertexCapacity_ = kInitialQuads * 4;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  const GLint sizes[8] = {3, 2, 4, 4, 2, 4, 4, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < 8; ++a) {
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
  if (!image.sprite.empty())
    if (const int icon = IconAtlas::IndexOf(image.sprite); icon >= 0)
      return static_cast<ShapeCode>(static_cast<int>(ShapeCode::FirstIcon) + icon);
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
                          float fill, float fillDirection, Vec2 pixelSize, const TextEffects* text, Vec2 uvPerUnit) {
  const bool isText = text != nullptr;
  Pass pass = Pass::Shape;
  if (isText)
    pass = text->outline.a > 0.0f || text->shadow.a > 0.0f ? Pass::Text : Pass::PlainText;
  else if (shape == ShapeCode::Rectangle && fill >= 1.0f)
    pass = color.a >= 1.0f ? Pass::Opaque : Pass::Plain;
  const auto quad = static_cast<uint32_t>(vertices_.size() / 4);
  if (runs_.empty() || runs_.back().pass != pass) runs_.push_back({quad, 0, pass});
  ++runs_.back().quadCount;
  const float s = static_cast<float>(shape);
  const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  Vertex v{};
  v.r = color.r, v.g = color.g, v.b = color.b, v.a = color.a;
  v.shape = s, v.fill = fill, v.fillDirection = fillDirection;
  v.width = pixelSize.x, v.height = pixelSize.y;
  if (isText) {
    const Rgba& o = text->outline;
    const Rgba& h = text->shadow;
    const float outline[4] = {o.r, o.g, o.b, o.a}, shadow[4] = {h.r, h.g, h.b, h.a};
    std::copy(outline, outline + 4, v.outline);
    std::copy(shadow, shadow + 4, v.shadow);
    // Local +y runs toward smaller v in the atlas (its rows go top to bottom).
    v.offsets[0] = text->outlineUnits.x * uvPerUnit.x;
    v.offsets[1] = -text->outlineUnits.y * uvPerUnit.y;
    v.offsets[2] = text->shadowUnits.x * uvPerUnit.x;
    v.offsets[3] = -text->shadowUnits.y * uvPerUnit.y;
  }
  for (int k = 0; k < 4; ++k) {
    v.x = c[k].x, v.y = c[k].y, v.z = c[k].z;
    v.u = uv[k][0], v.v = uv[k][1];
    vertices_.push_back(v);
  }
}

void InterfaceBatch::AddImage(const InterfaceRoot::DrawItem& item, const UiImage& image, const Frame& frame) {
  const ShapeCode shape = ShapeOf(image);
  const float ppu = item.pixelsPerUnit > 0.0f ? item.pixelsPerUnit : 1.0f;
  const Vec2 pixels{item.localRect.width * ppu, item.localRect.height * ppu};
  const float fill = image.fillAmount();
  if (fill <= 0.0f) return;
  const float direction = static_cast<float>(image.fillDirection);
  if (item.shadow != nullptr)
    AddShape(frame, item.localRect, item.shadow->effectDistance,
             item.shadow->effectColor.WithAlpha(item.shadow->effectColor.a * item.groupAlpha), shape, fill, direction,
             pixels);
  if (item.outline != nullptr) {
    const Vec2 d = item.outline->effectDistance;
    const Rgba oc = item.outline->effectColor.WithAlpha(item.outline->effectColor.a * item.groupAlpha);
    for (const auto& s : kOutlineSigns)
      AddShape(frame, item.localRect, {d.x * s[0], d.y * s[1]}, oc, shape, fill, direction, pixels);
  }
  if (item.color.a > 0.0f) AddShape(frame, item.localRect, {}, item.color, shape, fill, direction, pixels);
}

void InterfaceBatch::AddShape(const Frame& frame, const Rect& r, Vec2 offset, Rgba color, ShapeCode shape, float fill,
                              float fillDirection, Vec2 pixels) {
  // A piece of the item between two corners in its uv (0..1 across the rect).
  auto piece = [&](float u0, float v0, float u1, float v1, ShapeCode code, float amount) {
    if (u1 <= u0 || v1 <= v0) return;
    const float x0 = offset.x + u0 * r.width, x1 = offset.x + u1 * r.width;
    const float y0 = offset.y + v0 * r.height, y1 = offset.y + v1 * r.height;
    const Vec3 c[4] = {frame.At(x0, y0), frame.At(x0, y1), frame.At(x1, y1), frame.At(x1, y0)};
    Quad(c, u0, v0, u1, v1, color, code, amount, fillDirection, pixels);
  };
  // The part a linear fill keeps, in uv.
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  const auto way = static_cast<UiImage::FillDirection>(static_cast<int>(fillDirection));
  const bool partial = fill < 1.0f;
  if (partial && way == UiImage::FillDirection::RadialClockwise) return piece(0, 0, 1, 1, shape, fill);
  if (partial) {
    if (way == UiImage::FillDirection::LeftToRight) u1 = fill;
    if (way == UiImage::FillDirection::RightToLeft) u0 = 1.0f - fill;
    if (way == UiImage::FillDirection::BottomToTop) v1 = fill;
    if (way == UiImage::FillDirection::TopToBottom) v0 = 1.0f - fill;
  }
  // A filled rectangle is its colour all over.
  if (shape == ShapeCode::Rectangle) return piece(u0, v0, u1, v1, ShapeCode::Rectangle, 1.0f);
  if (shape != ShapeCode::RoundedRectangle && shape != ShapeCode::Circle) return piece(0, 0, 1, 1, shape, fill);
  // A rounded shape is worked out per pixel only where its edge may pass: a
  // cross of two bands wholly inside it (its shader gives them their full
  // colour, a pixel clear of the edge) takes the flat colour, what is left
  // round it the shape's program. Half extents and bands in pixels from the
  // centre, as the shader measures.
  const float bx = 0.5f * pixels.x, by = 0.5f * pixels.y, side = std::min(pixels.x, pixels.y);
  constexpr float kMargin = 1.0f;  // the shader blends over the half pixel along the edge
  float hx, hy, vx, vy;            // the wide band's half extents, then the tall band's
  if (shape == ShapeCode::RoundedRectangle) {
    const float radius = 0.3f * side;
    hx = bx - kMargin, hy = by - radius, vx = bx - radius, vy = by - kMargin;
  } else {
    // Two rectangles at 30 degrees from the axes inside the circle, less the margin.
    const float radius = 0.5f * side;
    hx = vy = radius * 0.8660254f - kMargin;
    hy = vx = radius * 0.5f - kMargin;
  }
  if (hx <= 0.0f || hy <= 0.0f || vx <= 0.0f || vy <= 0.0f || pixels.x <= 0.0f || pixels.y <= 0.0f)
    return piece(u0, v0, u1, v1, shape, fill);
  // The band edges in uv: centre plus or minus a half extent.
  const float ax0 = 0.5f - hx / pixels.x, ax1 = 0.5f + hx / pixels.x, ay0 = 0.5f - hy / pixels.y,
              ay1 = 0.5f + hy / pixels.y;
  const float bx0 = 0.5f - vx / pixels.x, bx1 = 0.5f + vx / pixels.x, by0 = 0.5f - vy / pixels.y,
              by1 = 0.5f + vy / pixels.y;
  // Pieces clipped to the filled part; the shape's program draws them whole.
  // They do not overlap, so the flat ones go first and the edge ones after:
  // two programs an item, not one per piece.
  auto clipped = [&](float a0, float b0, float a1, float b1, bool inside) {
    a0 = std::max(a0, u0), b0 = std::max(b0, v0), a1 = std::min(a1, u1), b1 = std::min(b1, v1);
    if (inside)
      piece(a0, b0, a1, b1, ShapeCode::Rectangle, 1.0f);
    else
      piece(a0, b0, a1, b1, shape, 1.0f);
  };
  clipped(bx0, by0, bx1, ay0, true);     // the tall band below the wide one
  clipped(ax0, ay0, ax1, ay1, true);     // the wide band
  clipped(bx0, ay1, bx1, by1, true);     // the tall band above it
  clipped(0, 0, 1, by0, false);          // below the tall band
  clipped(0, by0, bx0, ay0, false);      // beside it, below the wide band
  clipped(bx1, by0, 1, ay0, false);
  clipped(0, ay0, ax0, ay1, false);      // beside the wide band
  clipped(ax1, ay0, 1, ay1, false);
  clipped(0, ay1, bx0, by1, false);      // beside the tall band, above the wide one
  clipped(bx1, ay1, 1, by1, false);
  clipped(0, by1, 1, 1, false);          // above the tall band
}

void InterfaceBatch::AddText(const InterfaceRoot::DrawItem& item, const TextLabel& label, const Frame& frame) {
  if (label.text().empty() || !atlas_.valid()) return;
  const float size = static_cast<float>(label.drawnFontSize());
  if (size <= 0.0f) return;
  const float ppu = item.pixelsPerUnit > 0.0f ? item.pixelsPerUnit : 1.0f;
  const int step = GlyphAtlas::StepFor(size * ppu);
  const float k = size / static_cast<float>(GlyphAtlas::kSizeSteps[static_cast<size_t>(step)]);  // units per step pixel
  // The effects' offsets, kept within what the atlas's padding allows.
  const float limit = static_cast<float>(GlyphAtlas::kMaxEffectPixels) * k;
  auto clampOffset = [&](Vec2 d) { return Vec2{std::clamp(d.x, -limit, limit), std::clamp(d.y, -limit, limit)}; };
  TextEffects effects;
  if (item.outline != nullptr) {
    effects.outline = item.outline->effectColor.WithAlpha(item.outline->effectColor.a * item.groupAlpha);
    effects.outlineUnits = clampOffset(item.outline->effectDistance);
  }
  if (item.shadow != nullptr) {
    effects.shadow = item.shadow->effectColor.WithAlpha(item.shadow->effectColor.a * item.groupAlpha);
    effects.shadowUnits = clampOffset(item.shadow->effectDistance);
  }
  // Each glyph quad grows by the farthest copy, so the copies are inside it.
  const float grow = std::max({std::fabs(effects.outlineUnits.x), std::fabs(effects.outlineUnits.y),
                               std::fabs(effects.shadowUnits.x), std::fabs(effects.shadowUnits.y)});
  const float uvPerStepPixel = 1.0f / GlyphAtlas::kTextureSize;
  const Vec2 uvPerUnit{uvPerStepPixel / k, uvPerStepPixel / k};
  const float growUv = grow * uvPerUnit.x;

  const std::string& text = label.text();
  const Rect& r = item.localRect;
  const float lineHeight = atlas_.lineSkip(step) * k;
  int lines = 1;
  for (char ch : text) lines += ch == '\n' ? 1 : 0;
  const float block = static_cast<float>(lines) * lineHeight;
  const int column = static_cast<int>(label.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(label.alignment) / 3;     // upper, middle, lower
  const float top = row == 0 ? r.height : row == 1 ? (r.height + block) * 0.5f : block;
  float baseline = top - atlas_.ascent(step) * k;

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
    for (size_t i = 0; i < line.size();) {
      const GlyphAtlas::Glyph* g = atlas_.Find(GlyphAtlas::NextCodepoint(line, i), step);
      if (g == nullptr) continue;
      if (g->width > 0.0f) {
        const float x0 = pen + g->left * k - grow, x1 = pen + (g->left + g->width) * k + grow;
        const float y1 = baseline + g->top * k + grow, y0 = baseline + (g->top - g->height) * k - grow;
        Vec3 c[4] = {frame.At(x0, y0), frame.At(x0, y1), frame.At(x1, y1), frame.At(x1, y0)};
        Quad(c, g->u0 - growUv, g->v1 + growUv, g->u1 + growUv, g->v0 - growUv, item.color, ShapeCode::Glyph, 1.0f, 0.0f,
             {1.0f, 1.0f}, &effects, uvPerUnit);
      }
      pen += g->advance * k;
    }
    baseline -= lineHeight;
    lineStart = lineEnd + 1;
  }
}

void InterfaceBatch::DrawRun(const Run& run) {
  const auto offset = static_cast<uintptr_t>(run.firstQuad) * 6 * sizeof(uint32_t);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(offset));
}

void InterfaceBatch::Flush(const Mat4& matrix, bool depthTest) {
  if (vertices_.empty()) return;
  const size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertices_.size() > vertexCapacity_) {
    while (vertexCapacity_ < vertices_.size()) vertexCapacity_ *= 2;
    ++storageGrowths_;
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
    ++storageGrowths_;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, icons_->texture());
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
  // Each program used this flush gets the matrix once, when first bound.
  std::array<bool, kPassCount> ready{};
  const Program* bound = nullptr;
  for (const Run& run : runs_) {
    const auto index = static_cast<size_t>(run.pass);
    const Program& p = programs_[index];
    if (&p != bound) {
      // An opaque rectangle over anything is its own colour and alpha: blending would give the same.
      if (run.pass == Pass::Opaque)
        glDisable(GL_BLEND);
      else
        glEnable(GL_BLEND);
      p.gl->Use();
      bound = &p;
      if (!ready[index]) {
        ready[index] = true;
        GlProgram::Set(p.uMatrix, matrix);
        if (p.uIcons >= 0) GlProgram::Set(p.uIcons, 1);
        if (p.uIconCount >= 0) GlProgram::Set(p.uIconCount, static_cast<float>(IconAtlas::kIconCount));
        if (p.uAtlas >= 0) GlProgram::Set(p.uAtlas, 0);
      }
    }
    DrawRun(run);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  vertices_.clear();
  runs_.clear();
}
