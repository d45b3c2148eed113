#pragma once

// Running the game's programs from tests, and reading what they drew.

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/PngFile.h"

namespace test {

struct ProgramRun {
  int code = -1;  // the exit code, or -1 when the program did not exit normally
  std::string output;  // stdout and stderr together
};

// Runs a shell command line with stderr joined to stdout.
inline ProgramRun RunProgram(const std::string& commandLine) {
  ProgramRun r;
  FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) r.output += buffer;
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// How many distinct colours a sample of an RGBA picture holds (up to 64): a drawn
// scene has many, a cleared or black screen one or two.
inline size_t DistinctColours(const std::vector<uint8_t>& rgba) {
  std::vector<uint32_t> seen;
  for (size_t i = 0; i + 3 < rgba.size() && seen.size() < 64; i += 4 * 7) {
    const uint32_t c = (uint32_t{rgba[i]} << 16) | (uint32_t{rgba[i + 1]} << 8) | rgba[i + 2];
    if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
  }
  return seen.size();
}

// A PNG of that size holding a drawn scene, not a cleared or black screen.
inline ::testing::AssertionResult IsDrawnPicture(const std::string& png, int width, int height) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!PngFile::Read(png, w, h, rgba)) return ::testing::AssertionFailure() << png << " cannot be read";
  if (w != width || h != height)
    return ::testing::AssertionFailure() << png << " is " << w << " x " << h << ", not " << width << " x " << height;
  if (const size_t colours = DistinctColours(rgba); colours < 20)
    return ::testing::AssertionFailure() << png << " holds only " << colours << " colours: nothing was drawn";
  return ::testing::AssertionSuccess();
}

}  // namespace test
