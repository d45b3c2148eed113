/*
 * Maps panel types to fixed log names; a number cast to PanelType that matches no enumerator falls
 * past the switch to "unknown".
 */
#include "ui/PanelType.h"

const char* PanelTypeName(PanelType type) {
  switch (type) {
    case PanelType::menu: return "menu";
    case PanelType::game: return "game";
    case PanelType::win: return "win";
    case PanelType::lose: return "lose";
    case PanelType::level: return "level";
    case PanelType::coins: return "coins";
    case PanelType::settings: return "settings";
    case PanelType::dev: return "dev";
  }
  return "unknown";
}
