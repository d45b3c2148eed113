#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "ui/TextType.h"

class TextLabel;

// Gives the TextLabel on its entity the font, size and effects of a text style
// (TextSettingsData): the base size realFontSize times the font's scale factor,
// then a shadow and an outline whose distances grow with the text size. Applied
// again every time the label is shown, so a label shown after a style change
// takes the new style. A style that cannot be used is one error line; the label
// then keeps its base size and its font, and no effect is touched.
class TextScript : public Behaviour {
 public:
  // The label's size before the font's scale factor.
  int32_t realFontSize = 18;
  TextType textType = TextType::none;

 protected:
  // Both apply the style: at creation, and whenever the label is shown again.
  void Awake() override;
  void OnEnable() override;

 private:
  void Init();
  // Attaches the effect when the entity has none, then switches and sets it.
  template <class Effect>
  void SetEffect(bool on, Vec2 distance, Rgba color);

  TextLabel* text = nullptr;
};
