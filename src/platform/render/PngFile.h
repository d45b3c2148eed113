#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes and reads 8-bit RGBA PNG images (screenshots, test pictures). Rows run
// top to bottom.
class PngFile {
 public:
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                    std::string* error = nullptr);
  static bool Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                   std::string* error = nullptr);
};
