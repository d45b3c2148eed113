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
  // Screen roots scale from referenceResolution, matching width (0) or height (1).
  explicit UiBuilder(Scene& scene, Vec2 referenceResolution = {720.0f, 1280.0f}, float matchWidthOrHeight = 0.5f)
      : scene_(scene), referenceResolution_(referenceResolution), matchWidthOrHeight_(matchWidthOrHeight) {}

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
  };

  // A screen overlay root with the scaler.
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
  Vec2 referenceResolution_;
  float matchWidthOrHeight_;
};
