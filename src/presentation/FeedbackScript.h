#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Rgba.h"

class Node;
class TextLabel;
class UiGroup;

// The praise banner: pops up from nothing, overshoots, settles, holds and fades.
// The two starts act on the scene's one banner and do nothing when it has none.
// At rest the banner keeps the scale and alpha it last had (after a fade: full
// size, alpha 0); nothing is switched on or off.
class FeedbackScript : public Behaviour {
 public:
  // Fills str with the default praise words.
  FeedbackScript();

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

  // The banner animation is running (from a start until the fade has ended).
  bool showing() const { return scale; }

 protected:
  void Awake() override { scr.Set(*this); }
  // The scale step, then the hold step.
  void Update() override;

 private:
  static inline SceneSingleton<FeedbackScript> scr;

  void Begin(std::string_view text, ColorType color, float showTime, float fadeOutSpeed);
  // The first entry's colour; opaque black when the table has none.
  Rgba GetColor(ColorType type) const;

  bool scale = false;
  int32_t s = 0;  // 0 grow, 1 settle, 2 hold, 3 fade
  float fadeOutSpeed = 0.0f;
  float t = 0.0f;
  float showTime = 0.0f;
};
