#include "convoy/DeltaScript.h"

#include "convoy/SettingsScript.h"
#include "platform/input/Input.h"

void DeltaScript::Awake() {
  if (!scr.Set(*this)) SetEnabled(false);
}

void DeltaScript::Update() {
  const Vec2 pointer = Input::pointerPosition();
  if (Input::GetPointerDown()) {
    lastPositionX = pointer.x;
    lastPositionY = pointer.y;
  }
  if (Input::GetPointer()) {
    const float scale = SettingsScript::sens();
    deltaX = pointer.x != lastPositionX ? (pointer.x - lastPositionX) * SettingsScript::mulX() * scale : 0.0f;
    lastPositionX = pointer.x;
    deltaY = pointer.y != lastPositionY ? (pointer.y - lastPositionY) * SettingsScript::mulY() * scale : 0.0f;
    lastPositionY = pointer.y;
  }
  if (Input::GetPointerUp()) {
    deltaX = 0.0f;
    deltaY = 0.0f;
  }
}
