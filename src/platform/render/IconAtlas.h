#pragma once

#include <memory>
#include <string_view>

// The interface's icons, drawn once from signed-distance shapes into one RGBA
// texture (a row of square cells, mipmapped), so that drawing one costs a
// texture read. An icon keeps its own colours; the image's colour multiplies
// them (white shows them as drawn).
//
// Icons, by UiImage::sprite name: "coin", "heart", "car" (side view, facing
// right), "hand" (pointing up) and "warning" (a warning triangle).
class IconAtlas {
 public:
  static constexpr int kIconCount = 5;
  static constexpr int kCellPixels = 128;

  // Needs a current GL context; leaves the framebuffer binding as it found it.
  IconAtlas();
  ~IconAtlas();
  IconAtlas(const IconAtlas&) = delete;
  IconAtlas& operator=(const IconAtlas&) = delete;

  // The cell of a sprite name, or -1 for a name that is not an icon.
  static int IndexOf(std::string_view sprite);
  unsigned texture() const { return texture_; }

 private:
  unsigned texture_ = 0;
};
