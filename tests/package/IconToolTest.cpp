// The icon tool: it draws a car template offscreen, framed edge to edge on a
// transparent background, at each size asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/PngFile.h"
#include "support/Programs.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Both display variables are removed so that the tool has to draw without a window system. The
// arguments are appended as they stand, so a caller must quote names that contain spaces.
test::ProgramRun RunIcon(const std::string& arguments) {
  return test::RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(IRONROAD_ICON_BINARY) + " " + arguments);
}

// Exit code 2 is not enough by itself: bad options return it too, so the message has to match as
// well.
bool NoGl(const test::ProgramRun& r) { return r.code == 2 && r.output.find("no OpenGL") != std::string::npos; }

// The shipped data with one more template, "Icon Probe": a box of one colour
// beside the parts a car has that only the game runs (a weapon-less Car with
// physics, a world-space health bar).
void WriteProbeData(const TempDir& dir, const std::string& colour, bool withMesh) {
  // Works on a copy, so the added template never touches the shipped resources.
  fs::copy(std::string(IRONROAD_SOURCE_DIR) + "/resources", dir.path() / "resources", fs::copy_options::recursive);
  // The colour is spliced in as raw JSON, and the fragment ends with a comma because the health
  // bar always follows it. Without a mesh the colour goes unused.
  const std::string mesh = withMesh ? R"({"name": "Body", "position": [0, 0.5, 0], "components": [
      {"type": "MeshRenderer", "fields": {"primitive": "Box", "localScale": [1, 1, 2], "color": )" + colour + R"(}}]},)"
                                    : "";
  dir.Write("resources/templates/IconProbe.json", R"({"name": "Icon Probe", "components": [
      {"type": "PhysicsBody", "fields": {"isKinematic": true, "useGravity": false}},
      {"type": "Car", "fields": {"health": 100, "carType": "MachineGun"}}],
    "children": [)" + mesh + R"(
      {"name": "HealthBar", "components": [{"type": "InterfaceRoot"}, {"type": "UiRect"}, {"type": "UiImage"}]}]})");
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Pixels are four bytes each, row by row, so at(32, 32) in a picture 64 wide starts at byte (32
  // * 64 + 32) * 4 = 8320, with alpha at [3]. Coordinates are not checked, and the pointer lasts
  // only as long as rgba is left alone.
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

// A failed read is recorded but still returns, so callers assert on the width before they touch
// pixels.
Picture Read(const std::string& png) {
  Picture p;
  EXPECT_TRUE(PngFile::Read(png, p.width, p.height, p.rgba)) << png;
  return p;
}

// The opaque pixels' extent, as a share of the picture's width and height.
void OpaqueExtent(const Picture& p, double& wide, double& high) {
  // The bounds start inverted, so a picture without opaque pixels keeps x1 < x0 and yields 0
  // rather than a bogus extent.
  int x0 = p.width, x1 = -1, y0 = p.height, y1 = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y)[3] == 255) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  // Both ends are inclusive, hence the + 1: columns 3 to 60 of 64 give 58 / 64, about 0.91.
  wide = x1 < x0 ? 0.0 : static_cast<double>(x1 - x0 + 1) / p.width;
  high = y1 < y0 ? 0.0 : static_cast<double>(y1 - y0 + 1) / p.height;
}

}  // namespace

TEST(IconTool, DrawsTheGaragesCarFromTheShippedDataAtEverySize) {
  TempDir dir;
  const std::string big = dir.str() + "/256.png", small = dir.str() + "/48.png";
  const test::ProgramRun r =
      RunIcon("--resources " + std::string(IRONROAD_SOURCE_DIR) + "/resources --icon 256 " + big + " --icon 48 " + small);
  // Has to come before the exit code check, which would otherwise fail on a machine that cannot
  // make a context.
  if (NoGl(r)) GTEST_SKIP() << "no GL context could be made here: " << r.output;
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("from Car "), std::string::npos) << r.output;
  EXPECT_TRUE(test::IsDrawnPicture(big, 256, 256));
  for (const std::string& png : {big, small}) {
    SCOPED_TRACE(png);
    const Picture p = Read(png);
    ASSERT_GT(p.width, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}})
      EXPECT_EQ(p.at(x, y)[3], 0) << "corner " << x << "," << y << " is not transparent";
    double wide = 0, high = 0;
    OpaqueExtent(p, wide, high);
    // Framed edge to edge in one direction, within the margin.
    EXPECT_GT(std::max(wide, high), 0.85) << wide << " x " << high;
    // At 48 pixels the two bounds allow an extent of 41 to 47, at 256 one of 218 to 250.
    EXPECT_LT(std::max(wide, high), 0.98) << wide << " x " << high;
  }
}

TEST(IconTool, TheIconFollowsTheCarTemplatesLook) {
  struct Case {
    const char* colour;
    int strongest;  // the channel that must stand out in the drawn box
  };
  // Two opposite colours, so a picture that ignored the template could not pass both cases.
  const Case cases[] = {{"[1, 0.05, 0.05]", 0}, {"[0.05, 0.05, 1]", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    TempDir dir;
    WriteProbeData(dir, c.colour, true);
    const std::string png = dir.str() + "/icon.png";
    const test::ProgramRun r = RunIcon("--resources " + dir.str() + "/resources --car 'Icon Probe' --icon 64 " + png);
    if (NoGl(r)) GTEST_SKIP() << "no GL context could be made here: " << r.output;
    ASSERT_EQ(r.code, 0) << r.output;
    const Picture p = Read(png);
    ASSERT_EQ(p.width, 64);
    const uint8_t* middle = p.at(32, 32);
    EXPECT_EQ(middle[3], 255);
    for (int channel = 0; channel < 3; ++channel)
      if (channel != c.strongest) {
        // The product is computed as int, so doubling a byte cannot wrap. A ratio is compared
        // rather than exact values, which leaves room for shading.
        EXPECT_GT(middle[c.strongest], 2 * middle[channel]) << "channel " << channel;
      }
  }
}

TEST(IconTool, RefusesWhatItCannotDrawWithAReason) {
  struct Case {
    const char* arguments;  // after --resources <probe data>
    int code;
    const char* says;
  };
  // Code 1 goes with templates that are missing or have nothing to draw, code 2 with unusable
  // options.
  const Case cases[] = {
      {"--car 'No Such Car' --icon 64 OUT", 1, "no template named No Such Car"},
      {"--car 'Icon Probe' --icon 64 OUT", 1, "the template Icon Probe has no visible mesh to draw"},
      {"--icon 8 OUT", 2, "--icon takes a size from 16 to 1024"},
      {"--car 'Icon Probe'", 2, "at least one --icon"},
  };
  TempDir dir;
  WriteProbeData(dir, "", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string arguments = c.arguments;
    // OUT stands for a path known only at run time; the last case has none and is passed
    // unchanged.
    if (const size_t out = arguments.find("OUT"); out != std::string::npos) arguments.replace(out, 3, dir.str() + "/icon.png");
    const test::ProgramRun r = RunIcon("--resources " + dir.str() + "/resources " + arguments);
    if (NoGl(r)) GTEST_SKIP() << "no GL context could be made here: " << r.output;
    EXPECT_EQ(r.code, c.code) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // The directory is shared by the cases, so a file left by one refusal would also fail those
    // after it.
    EXPECT_FALSE(fs::exists(dir.path() / "icon.png"));
  }
}
