#pragma once

#include <functional>
#include <string>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"

class ButtonClick;
class Entity;
class Scene;
class TextLabel;
class UiImage;
class UiRect;

// Builds interface elements: screen roots scaled from a portrait reference
// resolution, rectangles by anchor and size, images, outlined labels and
// pressable buttons. Places, sizes and colours come from the scene's data.
class UiBuilder {
 public:
  // How every root, label and button of a scene looks (from the scene's data).
  struct Style {
    // Screen roots scale from this resolution, matching width (0) or height (1).
    Vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.5f;
    // Screen roots carry a CanvasModifier, which sets their scaling up for the
    // screen at creation (720 x 1280, the width on phones, the height on
    // tablets) in place of the two values above.
    bool canvasModifier = false;
    // Labels get a dark outline and a soft shadow that grow with the font size.
    Rgba labelOutlineColor{0.08f, 0.1f, 0.18f, 1.0f};
    Rgba labelShadowColor{0.0f, 0.0f, 0.0f, 0.45f};
    // A button's caption font size as a share of the button's height.
    float captionScale = 0.45f;
  };

  explicit UiBuilder(Scene& scene) : scene_(scene) {}
  UiBuilder(Scene& scene, const Style& style) : scene_(scene), style_(style) {}

  // Where an element sits in its parent: anchors (fractions of the parent),
  // the pivot's offset from the anchor point, and the size (added to the
  // anchor area; with stretched anchors it is a margin).
  struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
    static Place Fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }
    static Place At(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, position, size, {0.5f, 0.5f}}; }
    // Stretched across the parent's width at one height: size.x is added to the
    // width (negative keeps clear of both sides by half of it).
    static Place Across(float anchorY, Vec2 position, Vec2 size) {
      return {{0.0f, anchorY}, {1.0f, anchorY}, position, size, {0.5f, 0.5f}};
    }
  };

  // A screen overlay root with the scaler (and the CanvasModifier when the style asks for it).
  Entity& Canvas(const std::string& name, int sortOrder);
  Entity& Element(Entity& parent, const std::string& name, const Place& place);
  UiImage& Image(Entity& parent, const std::string& name, const Place& place, Rgba color);
  TextLabel& Label(Entity& parent, const std::string& name, const Place& place, const std::string& text, int fontSize,
                   Rgba color = Rgba::white());
  // A rounded button with a centred caption; onClick runs the action.
  ButtonClick& Button(Entity& parent, const std::string& name, const Place& place, const std::string& caption,
                      Rgba color, std::function<void()> action);

 private:
  Scene& scene_;
  Style style_{};
};
