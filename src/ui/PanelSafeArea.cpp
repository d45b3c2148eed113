/*
 * Fits a panel to the screen's safe area by turning pixels into anchor fractions. Awake, Start and
 * the first Update each run Init, and Refresh skips the anchors when the area has not changed.
 */
#include "ui/PanelSafeArea.h"

#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/ui/UiRect.h"

void PanelSafeArea::Init() {
  Panel = Get<UiRect>();
  if (Panel == nullptr) {
    if (!warned_) {
      warned_ = true;
      Log::Warning("PanelSafeArea: " + entity().name() + " has no rectangle to fit");
    }
    return;
  }
  Panel->SetOffsetMin({0, 0});
  Panel->SetOffsetMax({0, 0});
  if (entity().name() != "pan_safeArea") entity().SetName("pan_safeArea");
  Refresh();
}

void PanelSafeArea::Refresh() {
  const Rect area = Screen::safeArea();
  if (area == LastSafeArea) return;
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  // Leaves before LastSafeArea is stored, so the next Init tries the same area again.
  if (width <= 0.0f || height <= 0.0f) return;  // no screen yet: nothing to fit
  LastSafeArea = area;
  // On a 1000 x 2000 screen, an area with y 100 and height 1800 gives vertical anchors 0.05 and
  // 0.95.
  Panel->SetAnchors({area.x / width, area.y / height}, {(area.x + area.width) / width, (area.y + area.height) / height});
}

void PanelSafeArea::Update() {
  SetEnabled(false);
  Init();
}
