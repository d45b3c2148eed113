#pragma once

#include <string>
#include <vector>

#include "app/SimulatorTable.h"

// The simulator's table as a picture: win rate (top) and median game seconds
// (bottom) per level, a line per policy in its own colour, with the axes, their
// figures and a key, drawn into pixels here and written as a PNG.
class SimulatorChart {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  // The colour of the n-th policy of the command line, as red, green, blue.
  struct Colour {
    uint8_t r, g, b;
  };
  static Colour LineColour(size_t policy);

  // The picture, RGBA rows top to bottom, kWidth x kHeight.
  static std::vector<uint8_t> Draw(const SimulatorOptions& options, const std::vector<SimulatorTable::Row>& rows);
  static bool Write(const std::string& path, const SimulatorOptions& options,
                    const std::vector<SimulatorTable::Row>& rows, std::string* error);
};
