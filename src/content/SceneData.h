#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/UiBuilder.h"
#include "platform/core/Template.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"

// What resources/scenes/<Scene>.json holds for a scene that is built in code:
// its entity trees (camera, scenery), made in order when the scene loads, and
// the look of the interface the scene lays out (places, sizes, colours, texts).
struct SceneData {
  // One interface element as the builder places it: anchors (fractions of the
  // parent), offset of the pivot from the anchor point, size, colour, font size
  // and text. A row of count copies steps by step.
  struct Element {
    std::string name;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100.0f, 100.0f};
    Rgba color = Rgba::white();
    int fontSize = 40;
    int minFontSize = 0;  // above 0, best fit shrinks the text down to this size to fit its rectangle
    std::string text;
    int count = 1;
    Vec2 step;

    UiBuilder::Place place() const { return {anchorMin, anchorMax, position, size, {0.5f, 0.5f}}; }
  };
  struct Look {
    UiBuilder::Style style;
    std::vector<Element> elements;
  };

  std::string file;  // where it was read from; empty for the stand-in of a missing file
  std::vector<Template> entities;
  Look look;

  // The registered data of a scene ("Game"), or, when its file was not loaded,
  // a stand-in without entities whose elements are all defaults (logged).
  static const SceneData& Of(const std::string& scene);

  // The element of that name ("menu/StartButton"); a default one when the file
  // has none (logged once).
  const Element& Find(std::string_view name) const;

 private:
  mutable std::vector<std::string> missing_;
};
