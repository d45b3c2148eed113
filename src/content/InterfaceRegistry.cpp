/*
 * Lists which fields of the interface components a template may set, and within which bounds. Each
 * helper returns a fresh FieldTable and AddInterfacePieces registers it under the component's
 * name; nothing is shared between them. Most keys write straight to a member through Add. Keys
 * registered with Set go through the component's own setter instead, and should stay that way,
 * because a direct write would bypass whatever the setter does.
 */
#include <string>

#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiShadow.h"
#include "platform/ui/UiTextInput.h"
#include "ui/CanvasModifier.h"
#include "ui/ImageFadeIn.h"

namespace registry {

namespace {

FieldTable<InterfaceRoot> InterfaceRootFields() {
  using M = InterfaceRoot::RenderMode;
  // The plane distance starts at 0.01, so zero and negative distances are out of range. The sort
  // order spans exactly the values of a signed 16-bit integer.
  return FieldTable<InterfaceRoot>()
      .Add("renderMode", &InterfaceRoot::renderMode,
           Read::Choice<M>({{"ScreenOverlay", M::ScreenOverlay}, {"ScreenCamera", M::ScreenCamera}, {"World", M::World}}))
      .Add("planeDistance", &InterfaceRoot::planeDistance, Read::Number(0.01f, kFar))
      .Add("sortOrder", &InterfaceRoot::sortOrder, Read::Integer(-32768, 32767));
}

FieldTable<InterfaceScaler> InterfaceScalerFields() {
  using S = InterfaceScaler::ScaleMode;
  using M = InterfaceScaler::ScreenMatchMode;
  // The keys are independent of each other: the table offers "scaleFactor" and
  // "referenceResolution" alike whichever "scaleMode" is chosen. Their lower bounds, 0.01 and 1,
  // keep both from being read as zero. The match value is a weight from 0 to 1.
  return FieldTable<InterfaceScaler>()
      .Add("scaleMode", &InterfaceScaler::scaleMode,
           Read::Choice<S>({{"ConstantPixelSize", S::ConstantPixelSize}, {"ScaleWithScreenSize", S::ScaleWithScreenSize}}))
      .Add("scaleFactor", &InterfaceScaler::scaleFactor, Read::Number(0.01f, 100))
      .Add("referenceResolution", &InterfaceScaler::referenceResolution, Read::Vector2(1, 100000))
      .Add("screenMatchMode", &InterfaceScaler::screenMatchMode,
           Read::Choice<M>({{"MatchWidthOrHeight", M::MatchWidthOrHeight}, {"Expand", M::Expand}, {"Shrink", M::Shrink}}))
      .Add("matchWidthOrHeight", &InterfaceScaler::matchWidthOrHeight, Read::Number(0, 1));
}

FieldTable<UiRect> UiRectFields() {
  // Makes a new reader at each call, so that both anchors and the pivot keep one common range. It
  // is wider than 0 to 1: a value such as 1.5 or -0.5 is within bounds.
  auto fraction = [] { return Read::Vector2(-10, 10); };
  // All five values go through setters, one key at a time, so a setter cannot count on the other
  // keys having been applied already. Sizes and positions may be negative, down to -kFar.
  return FieldTable<UiRect>()
      .Set<Vec2>("anchorMin", fraction(), [](UiRect& r, const Vec2& v) { r.SetAnchorMin(v); })
      .Set<Vec2>("anchorMax", fraction(), [](UiRect& r, const Vec2& v) { r.SetAnchorMax(v); })
      .Set<Vec2>("pivot", fraction(), [](UiRect& r, const Vec2& v) { r.SetPivot(v); })
      .Set<Vec2>("sizeDelta", Read::Vector2(-kFar, kFar), [](UiRect& r, const Vec2& v) { r.SetSizeDelta(v); })
      .Set<Vec2>("anchoredPosition", Read::Vector2(-kFar, kFar),
                 [](UiRect& r, const Vec2& v) { r.SetAnchoredPosition(v); });
}

FieldTable<UiImage> UiImageFields() {
  using S = UiImage::Shape;
  using F = UiImage::FillDirection;
  // Only the fill amount uses a setter; the other keys write their members directly. The sprite is
  // kept as text, bounded by kName (200), and is not looked up here.
  return FieldTable<UiImage>()
      .Add("color", &UiImage::color, Read::Colour())
      .Add("pointerTarget", &UiImage::pointerTarget, Read::Bool())
      .Add("shape", &UiImage::shape,
           Read::Choice<S>({{"Rectangle", S::Rectangle}, {"RoundedRectangle", S::RoundedRectangle}, {"Circle", S::Circle}}))
      .Add("sprite", &UiImage::sprite, Read::Text(kName))
      .Add("fillDirection", &UiImage::fillDirection,
           Read::Choice<F>({{"LeftToRight", F::LeftToRight}, {"RightToLeft", F::RightToLeft}, {"BottomToTop", F::BottomToTop},
                            {"TopToBottom", F::TopToBottom}, {"RadialClockwise", F::RadialClockwise}}))
      .Set<float>("fillAmount", Read::Number(0, 1), [](UiImage& i, const float& f) { i.SetFillAmount(f); });
}

FieldTable<TextLabel> TextLabelFields() {
  using A = TextLabel::Alignment;
  // The text goes through SetText with a bound of 2000, while the style keys are plain writes. The
  // two best-fit sizes share the range of "fontSize", 1 to 1000, and each is read on its own,
  // without being compared with the other.
  return FieldTable<TextLabel>()
      .Set<std::string>("text", Read::Text(2000), [](TextLabel& t, const std::string& s) { t.SetText(s); })
      .Add("color", &TextLabel::color, Read::Colour())
      .Add("pointerTarget", &TextLabel::pointerTarget, Read::Bool())
      .Add("fontSize", &TextLabel::fontSize, Read::Integer(1, 1000))
      .Add("font", &TextLabel::font, Read::Text(kName))
      .Add("alignment", &TextLabel::alignment,
           Read::Choice<A>({{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                            {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
                            {"LowerLeft", A::LowerLeft}, {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}}))
      .Add("bestFit", &TextLabel::bestFit, Read::Bool())
      .Add("bestFitMinSize", &TextLabel::bestFitMinSize, Read::Integer(1, 1000))
      .Add("bestFitMaxSize", &TextLabel::bestFitMaxSize, Read::Integer(1, 1000));
}

// One table for the outline and the shadow, whose keys and bounds are the same. Any type used here
// must have members named effectDistance and effectColor, or the template does not compile.
template <class Effect>
FieldTable<Effect> EffectFields() {
  // The distance may be negative on either axis, so an effect can be offset in both directions, up
  // to 1000.
  return FieldTable<Effect>()
      .Add("effectDistance", &Effect::effectDistance, Read::Vector2(-1000, 1000))
      .Add("effectColor", &Effect::effectColor, Read::Colour());
}

FieldTable<UiGroup> UiGroupFields() {
  // Alpha is a separate value from the two switches: setting it to 0 in a template does not by
  // itself write "interactable" or "blocksPointer".
  return FieldTable<UiGroup>()
      .Add("alpha", &UiGroup::alpha, Read::Number(0, 1))
      .Add("interactable", &UiGroup::interactable, Read::Bool())
      .Add("blocksPointer", &UiGroup::blocksPointer, Read::Bool());
}

FieldTable<UiTextInput> UiTextInputFields() {
  // Both texts are references to TextLabel components that exist elsewhere in the template, not
  // text written in place. The character limit accepts 0 as well as positive values up to 10000.
  return FieldTable<UiTextInput>()
      .Add("textLabel", &UiTextInput::textLabel, Read::ComponentAt<TextLabel>())
      .Add("placeholder", &UiTextInput::placeholder, Read::ComponentAt<TextLabel>())
      .Add("characterLimit", &UiTextInput::characterLimit, Read::Integer(0, 10000));
}

}  // namespace

// The interface pieces: roots and scaling, rectangles, images, texts, their
// outline and shadow, groups and text input; the portrait set-up of a root and
// the fade-in of an image (neither has fields).
void AddInterfacePieces(ComponentRegistry& r) {
  // Each name here is paired with its type by hand, so renaming a class leaves the registered name
  // unchanged. The last two entries pass no table.
  r.Add<InterfaceRoot>("InterfaceRoot", InterfaceRootFields())
      .Add<InterfaceScaler>("InterfaceScaler", InterfaceScalerFields())
      .Add<UiRect>("UiRect", UiRectFields())
      .Add<UiImage>("UiImage", UiImageFields())
      .Add<TextLabel>("TextLabel", TextLabelFields())
      .Add<UiOutline>("UiOutline", EffectFields<UiOutline>())
      .Add<UiShadow>("UiShadow", EffectFields<UiShadow>())
      .Add<UiGroup>("UiGroup", UiGroupFields())
      .Add<UiTextInput>("UiTextInput", UiTextInputFields())
      .Add<CanvasModifier>("CanvasModifier")
      .Add<ImageFadeIn>("ImageFadeIn");
}

}  // namespace registry
