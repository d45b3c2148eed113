#pragma once

#include <string>

// One font of the interface, as a data asset (set in the template data): the
// font a style draws with and how much larger or smaller its labels are made,
// so that fonts of different design sizes look alike.
class FontSettings {
 public:
  // The font's name; empty means there is none (a style that uses it is refused
  // by every label, with an error line).
  std::string font;
  // Applied to each label's base size.
  float fontScaleSize = 1.0f;
};
