#pragma once

#include <memory>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/InterfaceRoot.h"

class GlProgram;
class GlyphAtlas;
class TextLabel;
class UiImage;
struct Mat4;

// Turns interface roots' draw items into textured quads and draws them in the
// order they were added: images as shapes worked out per pixel (rectangle,
// rounded rectangle, circle, and the named icons below) with their fill, text as
// glyphs from the atlas, with shadow and outline copies drawn first.
//
// Icons, by UiImage::sprite: "coin", "heart", "car", "hand", "warning". They
// keep their own colours, multiplied by the image's colour (white shows them as
// drawn). An unknown sprite name draws the plain shape.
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

  // The shape codes the shader knows.
  enum class ShapeCode { Rectangle = 0, RoundedRectangle = 1, Circle = 2, Glyph = 3, Coin = 10, Heart = 11, Car = 12,
                         Hand = 13, Warning = 14 };
  static ShapeCode ShapeOf(const UiImage& image);

 private:
  struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float shape, fill, fillDirection, pad;
    float width, height;  // of the shape, in screen pixels
  };
  // The item's plane: world point of its rect's lower-left and one local unit along x and y.
  struct Frame {
    Vec3 origin, ex, ey;
    Vec3 At(float x, float y) const { return origin + ex * x + ey * y; }
  };

  void AddImage(const InterfaceRoot::DrawItem& item, const UiImage& image, const Frame& frame);
  void AddText(const InterfaceRoot::DrawItem& item, const TextLabel& label, const Frame& frame);
  void AddTextPass(const InterfaceRoot::DrawItem& item, const TextLabel& label, const Frame& frame, Vec2 offset,
                   Rgba color);
  void Quad(const Vec3 corners[4], float u0, float v0, float u1, float v1, Rgba color, ShapeCode shape, float fill,
            float fillDirection, Vec2 pixelSize);

  GlyphAtlas& atlas_;
  std::unique_ptr<GlProgram> program_;
  int uMatrix_ = -1, uAtlas_ = -1;
  std::vector<Vertex> vertices_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vertexCapacity_ = 0;
  size_t quadCapacity_ = 0;
};
