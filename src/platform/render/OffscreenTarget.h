#pragma once

#include <cstdint>
#include <vector>

// A framebuffer object with a colour and a depth-stencil buffer, drawn into
// instead of a window (screenshots, tests, benchmarks). Needs a current GL
// context for its whole life; Resize keeps the buffers when the size is unchanged.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  void Resize(int width, int height);
  // Makes it the target of the draws that follow.
  void Bind() const;
  int width() const { return width_; }
  int height() const { return height_; }

  // RGBA bytes, rows top to bottom (the order image files use).
  void ReadPixels(std::vector<uint8_t>& rgba) const;
  // The same from the framebuffer bound for reading now (a window's back buffer).
  static void ReadBound(int width, int height, std::vector<uint8_t>& rgba);

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
};
