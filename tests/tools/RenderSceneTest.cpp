// The renderer's test-scene tool: it draws its scene offscreen into a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/render/PngFile.h"
#include "support/Programs.h"
#include "support/TempDir.h"

namespace {

using ToolRun = test::ProgramRun;

// Both display variables are removed from the tool's environment, so it cannot find a window
// system through them and has to draw offscreen.
ToolRun RunTool(const std::string& arguments) {
  return test::RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(IRONROAD_RENDER_SCENE_BINARY) + " " +
                          arguments);
}

}  // namespace

TEST(RenderSceneTool, DrawsItsSceneOffscreenIntoAPicture) {
  TempDir dir;
  const std::string png = dir.str() + "/scene.png";
  const ToolRun r = RunTool("--size 90x160 --frames 3 --screenshot " + png);
  // A bad command line exits with 2 as well, so the message decides: a missing OpenGL skips the
  // test, and any other failure goes on to the assertion below.
  if (r.code == 2 && r.output.find("no OpenGL") != std::string::npos)
    GTEST_SKIP() << "no GL context could be made here: " << r.output;
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(test::IsDrawnPicture(png, 90, 160));
}

TEST(RenderSceneTool, ABadCommandLineExitsWithTwoAndSaysWhy) {
  struct Case {
    const char* arguments;
    const char* says;
  };
  // Each case breaks one option: a size without its height, a count of zero, and an option that
  // ends the line without its value.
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
