/*
 * Styles the label on its entity from the shared text styles. Init runs on both Awake and OnEnable
 * and starts again from realFontSize, so repeated runs do not compound the scale factor. It sets
 * font and size first, since the effect distances are derived from the resulting size.
 */
#include "ui/TextScript.h"

#include <string>

#include "framework/SA.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiShadow.h"
#include "ui/FontSettings.h"
#include "ui/TextSettingsData.h"

using StandardAssets::SA;

namespace {

// The text size the styles' effect distances are set for.
constexpr float kDistanceSize = 36.0f;

}  // namespace

void TextScript::Awake() { Init(); }
void TextScript::OnEnable() { Init(); }

void TextScript::Init() {
  text = entity().Get<TextLabel>();
  if (text == nullptr) {
    Log::Error("TextScript " + entity().name() + ": no TextLabel on its entity; no style is applied");
    return;
  }
  // Set before the style is looked up, so each early return below leaves the label at its base
  // size.
  text->fontSize = realFontSize;

  const TextSettingsData* styles = SA::TextSettingsData;
  const TextSettingsData::TextSettings* style = styles != nullptr ? styles->Style(textType) : nullptr;
  if (style == nullptr) {
    if (textType != TextType::none) Log::Error("TextSettings null");
    return;
  }
  const std::string name = TextTypeName(textType);
  if (style->fontSettings == nullptr) {
    Log::Error("textSettings " + name + " FontSettings null");
    return;
  }
  if (style->fontSettings->font.empty()) {
    Log::Error("textSettings " + name + " FontSettings Font null");
    return;
  }
  text->font = style->fontSettings->font;
  // The cast drops the fraction: 18 at a factor of 1.25 is 22.5 and becomes 22.
  text->fontSize = static_cast<int>(style->fontSettings->fontScaleSize * static_cast<float>(realFontSize));

  // Button texts keep effects of their own.
  if (textType == TextType::b1) return;
  // A label of size 18 gives k = 0.5, which turns a shadow distance of (0, -5) into (0, -2.5).
  const float k = static_cast<float>(text->bestFit ? text->bestFitSize() : text->fontSize) / kDistanceSize;
  SetEffect<UiShadow>(style->shadow, style->shadowEffectDistance * k, style->shadowEffectColor);
  SetEffect<UiOutline>(style->outline, style->outlineEffectDistance * k, style->outlineEffectColor);
}

template <class Effect>
void TextScript::SetEffect(bool on, Vec2 distance, Rgba color) {
  Effect* effect = entity().Get<Effect>();
  // An existing effect is reused, so showing the label again does not stack copies.
  if (effect == nullptr) effect = &entity().Add<Effect>();
  effect->SetEnabled(on);
  effect->effectDistance = distance;
  effect->effectColor = color;
}
