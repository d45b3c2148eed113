/*
 * Checks how the window layer recognises software renderers by name, what multisampling a new
 * window gets and logs, and how a window is fitted to a small display. The name and size rules are
 * static functions tested with tables, while the other tests open real windows on a virtual
 * display. Those are skipped when the display does not start or the creation error names OpenGL;
 * any other failure to create a window fails them.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "support/LogCapture.h"
#include "support/VirtualDisplay.h"

namespace {

TEST(Window, SoftwareRenderersAreToldApartFromGpus) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // A single word is not enough to decide. LLVM stands in the Radeon name as well as in
  // llvmpipe's, D3D12 appears on both sides with the adapter in brackets making the difference,
  // and "ANSWR" holds SWR only inside a longer word. An empty name does not count as software.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"SWR (LLVM 12.0.0, 256 bits)", true},
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"D3D12 (Microsoft Basic Render Driver)", true},
      {"Apple Software Renderer", true},
      {"GDI Generic", true},
      // GPUs, some of them compiled through LLVM too.
      {"AMD Radeon RX 6700 XT (navi22, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"D3D12 (NVIDIA GeForce GTX 1080)", false},
      {"Apple M1", false},
      {"ANSWR Accelerator", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Window::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// Each multisampling setting opens a window that draws, and says in one line
// what it got.
TEST(Window, EachMultisamplingSettingOpensAWindowAndSaysWhatItGot) {
  VirtualDisplay display(600, 900);
  if (!display.ok()) GTEST_SKIP() << "Xvfb did not start";
  using M = Window::Multisampling;
  for (M mode : {M::Automatic, M::On, M::Off}) {
    const std::string name = mode == M::Automatic ? "automatic" : mode == M::On ? "on" : "off";
    // A capture for each mode, started before the window is made, keeps the count below to this
    // window's lines.
    LogCapture log;
    Window::Settings settings;
    settings.width = 120;
    settings.height = 200;
    settings.multisampling = mode;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(settings, &error);
    // GTEST_SKIP returns from the test, so the remaining modes are not tried either.
    if (window == nullptr && error.find("OpenGL") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_NE(window, nullptr) << name << ": " << error;
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_TRUE(window->PollEvents(nullptr));
      window->SwapBuffers();
    }

    int lines = 0;
    std::string said;
    // rfind from position 0 can match only at the start of the line, which makes this a prefix
    // test. said keeps the last match, and the count below requires that it is the only one.
    for (const LogCapture::Line& line : log.lines())
      if (line.text.rfind("multisampling: ", 0) == 0) {
        ++lines;
        said = line.text;
      }
    EXPECT_EQ(lines, 1) << name << ": " << log.Text(Log::Level::Info);
    const bool software = Window::IsSoftwareRenderer(window->rendererName());
    switch (mode) {
      case M::Off:
        EXPECT_EQ(window->samples(), 0);
        EXPECT_EQ(said, "multisampling: off (turned off)");
        break;
      case M::Automatic:
        // Holds in both directions: a software renderer must get no samples, and a GPU must get
        // some.
        EXPECT_EQ(window->samples() == 0, software) << window->rendererName();
        if (software) {
          EXPECT_NE(said.find("software renderer"), std::string::npos) << said;
        }
        break;
      case M::On:
        // Granted, or refused by the display and said so.
        if (window->samples() > 0) {
          EXPECT_EQ(said, "multisampling: " + std::to_string(window->samples()) + "x");
        } else {
          EXPECT_NE(said.find("4x"), std::string::npos) << said;
        }
        break;
    }
  }
}

}  // namespace

namespace {

TEST(Window, AWindowLargerThanItsDisplayIsScaledDownWithItsAspectKept) {
  struct Case {
    int width, height, usableWidth, usableHeight;
    int expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {450, 800, 1920, 1080, 450, 800},     // fits: as asked
      {1080, 1920, 1280, 1024, 576, 1024},  // portrait on a landscape monitor: by height
      {1200, 600, 800, 1000, 800, 400},     // too wide: by width
      {4000, 4000, 1000, 800, 800, 800},    // too large both ways: the tighter side
      {1080, 1920, 1080, 1920, 1080, 1920}, // exactly the display
      {450, 800, 0, 0, 450, 800},           // the display did not say
      {3000, 1, 1000, 1000, 1000, 1},       // never below one point a side
  };
  for (const Case& c : cases) {
    // FitToDisplay changes its first two arguments in place, so the request is copied to keep the
    // case intact for the messages. Both sides shrink by the smaller ratio: 1080 x 1920 on 1280 x
    // 1024 scales by 1024 / 1920 = 0.533, and 1080 x 0.533 is 576. 3000 x 1 scales by a third,
    // which would leave 0.33 in height, so that side is held at 1.
    int w = c.width, h = c.height;
    Window::FitToDisplay(w, h, c.usableWidth, c.usableHeight);
    EXPECT_EQ(w, c.expectedWidth) << c.width << "x" << c.height << " on " << c.usableWidth << "x" << c.usableHeight;
    EXPECT_EQ(h, c.expectedHeight) << c.width << "x" << c.height << " on " << c.usableWidth << "x" << c.usableHeight;
  }
}

// The real window on a small display: never larger than the display.
TEST(Window, OpensNoLargerThanTheDisplay) {
  VirtualDisplay display(600, 900);
  if (!display.ok()) GTEST_SKIP() << "Xvfb did not start";
  Window::Settings settings;
  // Height is the tighter side here: with the whole display usable, 900 / 1920 = 0.469 gives about
  // 506 x 900.
  settings.width = 1080;
  settings.height = 1920;
  std::string error;
  std::unique_ptr<Window> window = Window::Create(settings, &error);
  if (window == nullptr && error.find("OpenGL") != std::string::npos) GTEST_SKIP() << error;
  ASSERT_NE(window, nullptr) << error;
  window->PollEvents(nullptr);
  int width = 0, height = 0;
  window->QueryServerSize(width, height);
  EXPECT_LE(width, 600);
  EXPECT_LE(height, 900);
  // Whole numbers cannot hold the ratio exactly, hence the tolerance: 506 / 900 is 0.5622 against
  // 0.5625.
  EXPECT_NEAR(static_cast<double>(width) / height, 1080.0 / 1920.0, 0.01);
}

}  // namespace
