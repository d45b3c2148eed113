#pragma once

#include <cstdint>

// The interface panels of the game scene.
enum class PanelType : int32_t { menu = 0, game = 1, win = 2, lose = 3, level = 4, coins = 5, settings = 6, dev = 7 };

// The value's name as written in logs ("menu", "dev" …).
const char* PanelTypeName(PanelType type);
