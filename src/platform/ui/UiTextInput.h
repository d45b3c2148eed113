#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/input/PointerHandlers.h"

class TextLabel;

// A one-line field for a whole number (the developer panel's level number).
// A click on its element focuses it; while focused, the digits typed are
// appended, a minus sign only as the first character, Backspace removes the
// last character and Return ends the edit. A press anywhere else, or disabling
// it, ends the edit too. Characters other than digits and the minus are ignored.
//
// Typing is read in Update from Input::inputString(), so the text of a frame is
// applied in the order it was fed.
class UiTextInput : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
 public:
  // Shows the text (set by the recipe); may be null.
  TextLabel* textLabel = nullptr;
  // Shown instead while the text is empty (a hint such as "Level"); may be null.
  TextLabel* placeholder = nullptr;
  // Most characters kept; 0 for no limit.
  int characterLimit = 0;

  // Raised with the text whenever an edit changes it.
  Event<std::string_view> onValueChanged;
  // Raised with the text when an edit ends (Return, a press elsewhere, disable).
  Event<std::string_view> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text, keeping only what could have been typed; raises nothing.
  void SetText(std::string_view text);
  // The text as an integer; false when it is empty, just a minus, or too large.
  bool TryGetInt(int& value) const;

  bool isFocused() const { return focused_; }
  void Focus();
  void EndEdit();

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Appends one typed character if the field takes it.
  bool Accept(char c);
  void Show();

  std::string text_;
  bool focused_ = false;
  uint64_t pressFrame_ = 0;
};
