/*
 * Turns raw pointer positions into the scaled delta that steering reads, measuring once per frame
 * against the position kept from the previous measurement.
 */
#include "convoy/DeltaScript.h"

#include "convoy/SettingsScript.h"
#include "platform/input/Input.h"

void DeltaScript::Awake() {
  if (!scr.Set(*this)) SetEnabled(false);
}

Vec2 DeltaScript::Scaled(Vec2 pixels) {
  const float scale = SettingsScript::sens();
  return {pixels.x * SettingsScript::mulX() * scale, pixels.y * SettingsScript::mulY() * scale};
}

void DeltaScript::Update() {
  const Vec2 pointer = Input::pointerPosition();
  // Moving the last position to the press point first makes this frame's travel 0; otherwise the
  // jump from where the previous touch ended would count as steering.
  if (Input::GetPointerDown()) {
    lastPositionX = pointer.x;
    lastPositionY = pointer.y;
  }
  if (Input::GetPointer()) {
    const Vec2 delta = Scaled({pointer.x - lastPositionX, pointer.y - lastPositionY});
    deltaX = pointer.x != lastPositionX ? delta.x : 0.0f;
    lastPositionX = pointer.x;
    deltaY = pointer.y != lastPositionY ? delta.y : 0.0f;
    lastPositionY = pointer.y;
  }
  if (Input::GetPointerUp()) {
    deltaX = 0.0f;
    deltaY = 0.0f;
  }
}
