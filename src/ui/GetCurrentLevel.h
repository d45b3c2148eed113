#pragma once

#include "platform/core/Behaviour.h"

class TextLabel;

// A level label composed from the settings' texts and the saved level:
// "LEVEL 4", "LEVEL 3 COMPLETED!", "LEVEL 4 FAILED!". Composed once, before the
// label's first frame.
class GetCurrentLevel : public Behaviour {
 public:
  enum class TextType : int32_t { level = 0, levelCompleted = 1, levelFailed = 2 };
  TextType textType = TextType::level;
  TextLabel* text = nullptr;

  void GetTextType();

 protected:
  void Start() override;
};
