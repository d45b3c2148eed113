#pragma once

#include <array>
#include <string>
#include <string_view>

// The names of the car types (CarManager::CarTypes) by value: the one table
// that the car templates' fields, the save tool and the run summaries read.
inline constexpr std::array<std::string_view, 6> kCarTypeNames = {"MachineGun", "MachineGun2", "FlameThrower",
                                                                  "Rocket",     "Plasma",      "empty"};

// The name of a car type's value; a value without one is shown as its number.
inline std::string CarTypeName(int value) {
  if (value >= 0 && value < static_cast<int>(kCarTypeNames.size())) return std::string(kCarTypeNames[static_cast<size_t>(value)]);
  return std::to_string(value);
}
