#include "platform/camera/Screen.h"

namespace {

// The portrait reference resolution until a window says otherwise.
int screenWidth = 720;
int screenHeight = 1280;
Rect area{0, 0, 720, 1280};
float screenDpi = 96.0f;

}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
Rect Screen::safeArea() { return area; }
float Screen::dpi() { return screenDpi; }

void Screen::SetSize(int width, int height) {
  screenWidth = width > 0 ? width : 1;
  screenHeight = height > 0 ? height : 1;
  area = Rect(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
}

void Screen::SetSafeArea(Rect safe) { area = safe; }
void Screen::SetDpi(float dpi) { screenDpi = dpi; }
