#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

class Node;
class TextLabel;
class UiGroup;

// The praise banner: pops up from nothing, overshoots, settles, holds and fades.
class FeedbackScript : public Behaviour {
 public:
  enum class ColorType : int32_t { White = 0, Blue = 1, Red = 2, Orange = 3, Yellow = 4 };
  struct MyColors {
    std::string name;  // a label for whoever edits the table
    ColorType colorType = ColorType::White;
    Rgba color;
  };

  Node* trScale = nullptr;  // the node that is scaled
  TextLabel* text = nullptr;
  UiGroup* cg = nullptr;  // its alpha fades the whole banner
  std::vector<std::string> str;  // the praise words for the random form
  std::vector<MyColors> myColors;

  // The banner with this text, held showTime seconds, fading at fadeOutSpeed alpha per second.
  static void StartText(std::string_view text, ColorType color, float showTime, float fadeOutSpeed);
  // One call in three: the banner with a random praise word.
  static void StartText(ColorType color, float showTime, float fadeOutSpeed);
};
