/*
 * Builds a framebuffer from two renderbuffers and copies its pixels back to memory. Construction
 * goes through Resize, which replaces all three GL objects together when the size changes, and the
 * destructor shares Release with it. ReadPixels only selects the framebuffer and leaves the
 * copying to ReadBound, which also serves framebuffers this class doesn't own.
 */
#include "platform/render/OffscreenTarget.h"

#include <epoxy/gl.h>

#include <cassert>
#include <cstring>

OffscreenTarget::OffscreenTarget(int width, int height) { Resize(width, height); }

OffscreenTarget::~OffscreenTarget() { Release(); }

void OffscreenTarget::Release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (color_ != 0) glDeleteRenderbuffers(1, &color_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second Release do nothing and tell Resize that there is nothing to keep.
  framebuffer_ = color_ = depth_ = 0;
}

void OffscreenTarget::Resize(int width, int height) {
  assert(width > 0 && height > 0 && "An offscreen target needs a positive size; pass the screen's size");
  // This early return binds nothing, whereas a rebuild leaves the new framebuffer bound, so
  // callers should Bind before drawing either way.
  if (framebuffer_ != 0 && width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  assert(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
         "The offscreen framebuffer is incomplete: the context lacks RGBA8 or depth-stencil renderbuffers");
}

void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void OffscreenTarget::ReadPixels(std::vector<uint8_t>& rgba) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  ReadBound(width_, height_, rgba);
}

void OffscreenTarget::ReadBound(int width, int height, std::vector<uint8_t>& rgba) {
  const size_t row = static_cast<size_t>(width) * 4;
  // Widening to size_t before multiplying keeps the byte count from overflowing int.
  rgba.resize(row * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows run bottom to top; flip them in place.
  std::vector<uint8_t> line(row);
  // Swaps rows from both ends towards the middle: with height 5, 0 and 4 then 1 and 3 change
  // places, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(line.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, line.data(), row);
  }
}
