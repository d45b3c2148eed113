#pragma once

#include <memory>
#include <string>

// An OpenGL 3.3 core context without a window, for screenshots and the renderer's
// tests. It draws into framebuffer objects only (see OffscreenTarget).
//
// Made, in order of preference, through EGL on Mesa's surfaceless platform (no
// display server needed, works as root without DISPLAY), else through SDL's
// offscreen video driver. The context is current on the calling thread from
// creation until it is destroyed.
class GlContext {
 public:
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // nullptr when no offscreen context can be made; *error then says why, naming
  // every path that was tried.
  static std::unique_ptr<GlContext> CreateOffscreen(std::string* error = nullptr);

  // "EGL surfaceless: llvmpipe (LLVM 15.0.6, 256 bits)": the path and the GL renderer.
  const std::string& description() const { return description_; }
  void MakeCurrent();

  // The platform handles, opaque here.
  struct Impl;

 private:
  explicit GlContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::string description_;
};
