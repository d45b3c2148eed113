#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/InterfaceRoot.h"

class GlProgram;
class GlyphAtlas;
class IconAtlas;
class TextLabel;
class UiImage;
struct Mat4;

// Turns interface roots' draw items into textured quads and draws them in the
// order they were added: images as shapes worked out per pixel (rectangle,
// rounded rectangle, circle) or as icons (IconAtlas, by UiImage::sprite), with
// their fill, text as glyphs from the GlyphAtlas, with shadow and outline copies
// drawn first. An unknown sprite name draws the plain shape. A rounded shape
// is cut into pieces: the ones wholly inside it are flat rectangles, only the
// ones its edge may cross take the shape program; a linear partial fill only
// draws the part it fills. Text is drawn in
// one pass per glyph: the shader reads the outline's four diagonal copies and
// the shadow's copy from the atlas around the glyph and composes them behind
// it, so an outlined label costs its pixels once, not six times. What needs
// none of that takes a cheaper program: a fully filled rectangle is drawn in
// its flat colour, without blending when it is opaque (a software rasteriser
// then writes whole tiles it covers without reading them, and drops what was
// drawn there before), and a label without outline or shadow reads its glyph
// once (a software rasteriser pays for every instruction of every pixel).
//
// The vertex list and the GL buffers are reused and only grow.
class InterfaceBatch {
 public:
  explicit InterfaceBatch(GlyphAtlas& atlas);
  ~InterfaceBatch();
  InterfaceBatch(const InterfaceBatch&) = delete;
  InterfaceBatch& operator=(const InterfaceBatch&) = delete;

  // Appends every item of a laid-out root.
  void Add(const InterfaceRoot& root);
  // Draws what was added with that matrix (pixels or a camera's view-projection),
  // depth-tested against the 3D scene or not, and empties the list.
  void Flush(const Mat4& matrix, bool depthTest);
  bool empty() const { return vertices_.empty(); }
  // Times a vertex or index buffer has had to grow.
  int storageGrowths() const { return storageGrowths_; }

  // The shape codes the shader knows; icon n is FirstIcon + n.
  enum class ShapeCode { Rectangle = 0, RoundedRectangle = 1, Circle = 2, Glyph = 3, FirstIcon = 10 };
  static ShapeCode ShapeOf(const UiImage& image);

 private:
  struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float shape, fill, fillDirection, pad;
    float width, height;  // of the shape, in screen pixels
    // Text only: the outline's and the shadow's colours, and their offsets in
    // texture coordinates (outline u, v; shadow u, v).
    float outline[4];
    float shadow[4];
    float offsets[4];
  };
  // The programs, cheapest first.
  // Opaque is Plain drawn without blending.
  enum class Pass : uint8_t { Opaque, Plain, Shape, PlainText, Text };
  static constexpr size_t kPassCount = 5;
  // Quads drawn by one program, in order.
  struct Run {
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    Pass pass = Pass::Plain;
  };
  // The text effects of one label, resolved for its glyphs.
  struct TextEffects {
    Rgba outline = Rgba::clear();
    Rgba shadow = Rgba::clear();
    Vec2 outlineUnits;  // local units
    Vec2 shadowUnits;
  };
  // The item's plane: world point of its rect's lower-left and one local unit along x and y.
  struct Frame {
    Vec3 origin, ex, ey;
    Vec3 At(float x, float y) const { return origin + ex * x + ey * y; }
  };

  void AddImage(const InterfaceRoot::DrawItem& item, const UiImage& image, const Frame& frame);
  // One copy of an image's shape, moved by `offset` (local units), as quads:
  // flat ones where it is its colour throughout, the shape's program elsewhere.
  void AddShape(const Frame& frame, const Rect& rect, Vec2 offset, Rgba color, ShapeCode shape, float fill,
                float fillDirection, Vec2 pixels);
  void AddText(const InterfaceRoot::DrawItem& item, const TextLabel& label, const Frame& frame);
  void Quad(const Vec3 corners[4], float u0, float v0, float u1, float v1, Rgba color, ShapeCode shape, float fill,
            float fillDirection, Vec2 pixelSize, const TextEffects* text = nullptr, Vec2 uvPerUnit = {});
  void DrawRun(const Run& run);

  GlyphAtlas& atlas_;
  std::unique_ptr<IconAtlas> icons_;
  // By Pass, with each one's uniforms (-1 where it has none).
  struct Program {
    std::unique_ptr<GlProgram> gl;
    int uMatrix = -1, uIcons = -1, uIconCount = -1, uAtlas = -1;
  };
  std::array<Program, kPassCount> programs_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vertexCapacity_ = 0;
  size_t quadCapacity_ = 0;
  int storageGrowths_ = 0;
};
