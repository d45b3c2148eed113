#pragma once

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "ui/TextType.h"

class FontSettings;

// The interface's text styles, one data asset (resources/TextSettingsData.json),
// reached through SA::TextSettingsData once the settings are loaded. Changing a
// font or an outline here changes every label that names the style.
class TextSettingsData {
 public:
  // One style. The distances are for text of size 36; a label scales them by
  // its own size.
  struct TextSettings {
    // A font asset owned by the resources; null when the style names none.
    const FontSettings* fontSettings = nullptr;
    bool outline = false;
    Vec2 outlineEffectDistance{2.0f, 2.0f};
    Rgba outlineEffectColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool shadow = false;
    Vec2 shadowEffectDistance{0.0f, -5.0f};
    Rgba shadowEffectColor{0.0f, 0.0f, 0.0f, 1.0f};
  };

  TextSettings t1;
  TextSettings t2;
  TextSettings t3;
  TextSettings t4;
  // Buttons: font and size only, their effects are their own.
  TextSettings b1;

  // The style named like the type; null for none.
  const TextSettings* Style(TextType type) const;
  TextSettings* Style(TextType type);
};
