/*
 * Keeps one screen state per engine and answers the static calls from the current engine's copy,
 * so engines side by side can differ in size.
 */
#include "platform/camera/Screen.h"

#include "platform/core/EngineLocal.h"

namespace {

// The portrait reference resolution until a window says otherwise.
struct ScreenState {
  int width = 720;
  int height = 1280;
  Rect area{0, 0, 720, 1280};
  float dpi = 96.0f;
};

// Each engine's screen.
EngineLocal<ScreenState> screen;

}  // namespace

int Screen::width() { return screen->width; }
int Screen::height() { return screen->height; }
Rect Screen::safeArea() { return screen->area; }
float Screen::dpi() { return screen->dpi; }

void Screen::SetSize(int width, int height) {
  ScreenState& s = screen;
  // At least 1 pixel, so that width over height stays finite: SetSize(0, 600) stores 1 x 600.
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
  s.area = Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(Rect safe) { screen->area = safe; }
void Screen::SetDpi(float dpi) { screen->dpi = dpi; }
