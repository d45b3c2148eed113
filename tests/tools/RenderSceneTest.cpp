// The renderer's test-scene tool: it draws its scene offscreen into a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/render/PngFile.h"
#include "support/TempDir.h"

namespace {

struct ToolRun {
  int code = -1;
  std::string output;
};

ToolRun RunTool(const std::string& arguments) {
  ToolRun r;
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(IRONROAD_RENDER_SCENE_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) r.output += buffer;
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

TEST(RenderSceneTool, DrawsItsSceneOffscreenIntoAPicture) {
  TempDir dir;
  const std::string png = dir.str() + "/scene.png";
  const ToolRun r = RunTool("--size 90x160 --frames 3 --screenshot " + png);
  if (r.code == 2 && r.output.find("no OpenGL") != std::string::npos)
    GTEST_SKIP() << "no GL context could be made here: " << r.output;
  ASSERT_EQ(r.code, 0) << r.output;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(PngFile::Read(png, w, h, rgba));
  EXPECT_EQ(w, 90);
  EXPECT_EQ(h, 160);
  // A drawn scene, not a cleared screen: many distinct colours.
  std::vector<uint32_t> seen;
  for (size_t i = 0; i + 3 < rgba.size() && seen.size() < 64; i += 4 * 7) {
    const uint32_t c = (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
    if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
  }
  EXPECT_GE(seen.size(), 20u);
}

TEST(RenderSceneTool, ABadCommandLineExitsWithTwoAndSaysWhy) {
  struct Case {
    const char* arguments;
    const char* says;
  };
  const Case cases[] = {
      {"--size 90", "--size takes WxH"},
      {"--frames 0", "--frames takes a positive whole number"},
      {"--screenshot", "unknown or incomplete option --screenshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun r = RunTool(c.arguments);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}
