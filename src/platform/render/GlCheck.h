#pragma once

#include <string>

// Questions about the current OpenGL context, asked once at start-up.
class GlCheck {
 public:
  // True for OpenGL 3.3 or later; *version gets "3.3 (Core Profile) Mesa …" or "none".
  static bool SupportsCore33(std::string* version = nullptr);
  static std::string RendererName();
};
