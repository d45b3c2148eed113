#pragma once

// The sample save files in tests/fixtures/ (written by a standard MS-NRBF writer; their notes
// sit beside them). A fixture that is missing or empty throws, so the test that asked for it
// fails with the path in its message instead of working on an empty buffer.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

inline std::vector<std::uint8_t> ReadFixture(const std::string& relativePath) {
  const std::string path = std::string(IRONROAD_FIXTURES_DIR) + "/" + relativePath;
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file.good() && !file.eof()) throw std::runtime_error("cannot read the fixture " + path);
  if (bytes.empty()) throw std::runtime_error("the fixture " + path + " is missing or empty");
  return bytes;
}

}  // namespace test
