#include "convoy/SettingsScript.h"

#include "platform/camera/Screen.h"
#include "platform/core/Log.h"

void SettingsScript::Awake() {
  shared->instance = this;
  if (once()) return;
  if (Screen::width() <= 0 || Screen::height() <= 0) {
    // No screen yet: leave the factors for the next instance rather than divide by zero.
    Log::Warning("SettingsScript: the screen has no size yet; the pointer deltas stay 0");
    return;
  }
  mulX() = kReferenceWidth / static_cast<float>(Screen::width());
  mulY() = kReferenceHeight / static_cast<float>(Screen::height());
  once() = true;
}

void SettingsScript::OnDestroy() {
  if (shared->instance == this) shared->instance = nullptr;
}
