/*
 * Reads the current OpenGL context's version and renderer strings, with fallback text when the
 * driver gives none.
 */
#include "platform/render/GlCheck.h"

#include <epoxy/gl.h>

bool GlCheck::SupportsCore33(std::string* version) {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version != nullptr) *version = text != nullptr ? text : "none";
  if (text == nullptr) return false;
  // Ten times major plus minor: 4.6 gives 46.
  return epoxy_gl_version() >= 33;
}

std::string GlCheck::RendererName() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return text != nullptr ? text : "unknown renderer";
}
