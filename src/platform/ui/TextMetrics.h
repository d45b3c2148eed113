#pragma once

#include <string_view>

#include "platform/math/Vec2.h"

// Measures text for layout (best fit). The built-in metrics approximate a sans
// font without looking at any font file (every character 0.6 of the size wide,
// lines 1.2 of the size apart), so layouts resolve the same headless; the
// renderer installs metrics from its real fonts with Install.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  // Width and height, in the units of the size, of text drawn at a font size;
  // lines are separated by '\n'.
  virtual Vec2 Measure(std::string_view text, std::string_view font, int size) const;

  // The metrics in use in the current engine: the ones installed there, else
  // (and with no engine) the built-in ones.
  static const TextMetrics& Current();
  // Installs metrics owned by the caller in the current engine (nullptr goes
  // back to the built-in ones); they must outlive their use.
  static void Install(const TextMetrics* metrics);
};
