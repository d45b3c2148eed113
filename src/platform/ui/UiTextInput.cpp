/*
 * Edits a short run of digits with an optional leading minus. Typed characters and SetText both
 * pass through Accept, so they obey one rule. Update handles typing only while focused, and edits
 * finish through EndEdit.
 */
#include "platform/ui/UiTextInput.h"

#include <charconv>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/TextLabel.h"

namespace {

constexpr size_t kTextReserve = 16;

}  // namespace

void UiTextInput::SetText(std::string_view text) {
  text_.clear();
  for (char c : text) Accept(c);
  Show();
}

bool UiTextInput::TryGetInt(int& value) const {
  const char* end = text_.data() + text_.size();
  // Parsing stops at the first unusable character, so ptr must reach the end.
  auto [ptr, ec] = std::from_chars(text_.data(), end, value);
  return ec == std::errc() && ptr == end && !text_.empty();
}

void UiTextInput::Focus() { focused_ = true; }

void UiTextInput::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a handler that calls EndEdit again does not raise it twice.
  focused_ = false;
  onEndEdit.Raise(text_);
}

// Must run before Update in the frame of the press, or Update takes it for a press elsewhere.
void UiTextInput::OnPointerDown(const PointerEventData&) { pressFrame_ = Time::frameCount(); }

void UiTextInput::OnPointerClick(const PointerEventData&) { Focus(); }

void UiTextInput::Start() {
  text_.reserve(kTextReserve);
  Show();
}

bool UiTextInput::Accept(char c) {
  if (characterLimit > 0 && static_cast<int>(text_.size()) >= characterLimit) return false;
  bool digit = c >= '0' && c <= '9';
  bool leadingMinus = c == '-' && text_.empty();
  if (!digit && !leadingMinus) return false;
  text_.push_back(c);
  return true;
}

void UiTextInput::Update() {
  if (!focused_) return;
  // A press that did not land on this field ends the edit.
  if (Input::GetPointerDown() && pressFrame_ != Time::frameCount()) {
    EndEdit();
    return;
  }
  bool changed = false;
  for (char c : Input::inputString()) {
    if (c == '\n') {
      // Return skips the code after the loop, so "4" and Return in one frame raise onValueChanged
      // here, then onEndEdit.
      if (changed) onValueChanged.Raise(text_);
      Show();
      EndEdit();
      return;
    }
    if (c == '\b') {
      if (!text_.empty()) {
        text_.pop_back();
        changed = true;
      }
      continue;
    }
    // Accept comes first so it still runs once changed is true.
    changed = Accept(c) || changed;
  }
  if (!changed) return;
  Show();
  onValueChanged.Raise(text_);
}

void UiTextInput::OnDisable() { EndEdit(); }

void UiTextInput::Show() {
  if (textLabel != nullptr) textLabel->SetText(text_);
  if (placeholder != nullptr) placeholder->SetEnabled(text_.empty());
}
