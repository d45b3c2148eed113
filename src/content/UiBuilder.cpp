/*
 * Builds a scene's interface as entities with components. Canvas makes a root without a parent;
 * Image, Label and Button each start from Element, which creates the child entity and its
 * rectangle, and then add what is drawn or pressed. Shared looks come from the one Style the
 * builder holds, so a change there affects only elements built later.
 */
#include "content/UiBuilder.h"

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiShadow.h"
#include "ui/ButtonClick.h"
#include "ui/CanvasModifier.h"

Entity& UiBuilder::Canvas(const std::string& name, int sortOrder) {
  Entity& e = scene_.CreateEntity(name);
  auto& root = e.Add<InterfaceRoot>();
  root.renderMode = InterfaceRoot::RenderMode::ScreenOverlay;
  root.sortOrder = sortOrder;
  auto& scaler = e.Add<InterfaceScaler>();
  scaler.scaleMode = InterfaceScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = style_.referenceResolution;
  scaler.matchWidthOrHeight = style_.matchWidthOrHeight;
  if (style_.canvasModifier) e.Add<CanvasModifier>();  // last: it sets up the scaler above
  return e;
}

Entity& UiBuilder::Element(Entity& parent, const std::string& name, const Place& place) {
  Entity& e = scene_.CreateEntity(name, &parent.node());
  auto& rect = e.Add<UiRect>();
  rect.SetAnchors(place.anchorMin, place.anchorMax);
  rect.SetPivot(place.pivot);
  rect.SetSizeDelta(place.size);
  rect.SetAnchoredPosition(place.position);
  return e;
}

UiImage& UiBuilder::Image(Entity& parent, const std::string& name, const Place& place, Rgba color) {
  auto& image = Element(parent, name, place).Add<UiImage>();
  image.color = color;
  // Only a button's own image is made a pointer target here; pictures and labels, a button's
  // caption among them, are not.
  image.pointerTarget = false;
  return image;
}

TextLabel& UiBuilder::Label(Entity& parent, const std::string& name, const Place& place, const std::string& text,
                            int fontSize, Rgba color) {
  Entity& e = Element(parent, name, place);
  auto& label = e.Add<TextLabel>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = TextLabel::Alignment::MiddleCenter;
  label.pointerTarget = false;
  // Readable text on any background: an outline and a shadow that grow with the size.
  auto& outline = e.Add<UiOutline>();
  // Size 36 gives d = 2: an outline offset of (2, -2) and a shadow offset of (0, -5).
  float d = fontSize / 18.0f;
  outline.effectDistance = {d, -d};
  outline.effectColor = style_.labelOutlineColor;
  auto& shadow = e.Add<UiShadow>();
  shadow.effectDistance = {0.0f, -2.5f * d};
  shadow.effectColor = style_.labelShadowColor;
  return label;
}

ButtonClick& UiBuilder::Button(Entity& parent, const std::string& name, const Place& place, const std::string& caption,
                               Rgba color, std::function<void()> action) {
  Entity& e = Element(parent, name, place);
  auto& image = e.Add<UiImage>();
  image.shape = UiImage::Shape::RoundedRectangle;
  image.color = color;
  image.pointerTarget = true;
  auto& button = e.Add<ButtonClick>();
  // An empty std::function throws when called, so a button without an action gets no listener.
  if (action) button.onClick.AddListener(std::move(action));
  if (!caption.empty()) {
    // Rounded down: a height of 90 at a scale of 0.45 gives 40. size.y is the height only while
    // both anchors share the same y; with stretched anchors it is a margin.
    int size = static_cast<int>(place.size.y * style_.captionScale);
    Label(e, "Caption", Place::Fill(), caption, size);
  }
  return button;
}
