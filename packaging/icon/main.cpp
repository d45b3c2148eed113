// ironroad-icon: draws the game's icon, the garage's first car as the game's
// renderer draws it, offscreen into square PNGs with a transparent background.
// The build runs it on the data it installs:
//
//   ironroad-icon --resources DIR [--car TEMPLATE] --icon SIZE FILE [--icon SIZE FILE ...]
//
// Exit codes: 0 done, 1 the data has no car to draw or a picture could not be
// drawn or written, 2 a bad command line or no OpenGL.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "IconScene.h"
#include "app/ResourceDirectory.h"
#include "app/ScreenshotRun.h"
#include "content/ResourceLoader.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/render/GlContext.h"
#include "platform/render/PngFile.h"

namespace {

struct Icon {
  int size = 0;
  std::string path;
};

struct Options {
  std::string resources;
  std::string car;  // empty: the garage's first car
  std::vector<Icon> icons;
};

constexpr const char* kUsage =
    "usage: ironroad-icon --resources DIR [--car TEMPLATE] --icon SIZE FILE [--icon SIZE FILE ...]\n"
    "  --resources DIR     the game's data (the folder that holds SettingsData.json)\n"
    "  --car TEMPLATE      the car template to draw (default: the first car the garage sells)\n"
    "  --icon SIZE FILE    write a SIZE x SIZE picture (16 to 1024) to FILE (PNG)\n";

// Drawn this many times larger than the largest icon, then shrunk: smooth
// edges without multisampling.
constexpr int kSupersample = 4;
constexpr int kLargestDrawing = 4096;
// Below this share of covered pixels the drawing went wrong: the camera frames
// the car's meshes edge to edge.
constexpr double kLeastCover = 0.1;

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "ironroad-icon: %s\n", message.c_str());
  if (code == 2) std::fputs(kUsage, stderr);
  return code;
}

// Box-filters a square RGBA picture down to size x size, averaging colours
// weighted by their alpha so the transparent background does not darken the edges.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgba, int from, int size) {
  std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const double step = static_cast<double>(from) / size;
  for (int oy = 0; oy < size; ++oy) {
    const int y0 = static_cast<int>(oy * step), y1 = std::max(y0 + 1, static_cast<int>((oy + 1) * step));
    for (int ox = 0; ox < size; ++ox) {
      const int x0 = static_cast<int>(ox * step), x1 = std::max(x0 + 1, static_cast<int>((ox + 1) * step));
      double sum[4] = {0, 0, 0, 0};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(from) + static_cast<size_t>(x)) * 4];
          const double a = p[3] / 255.0;
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
          sum[3] += a;
        }
      const double count = static_cast<double>((y1 - y0) * (x1 - x0));
      uint8_t* q = &out[(static_cast<size_t>(oy) * static_cast<size_t>(size) + static_cast<size_t>(ox)) * 4];
      for (int c = 0; c < 3; ++c) q[c] = sum[3] > 0 ? static_cast<uint8_t>(std::lround(sum[c] / sum[3])) : 0;
      q[3] = static_cast<uint8_t>(std::lround(sum[3] / count * 255.0));
    }
  }
  return out;
}

double Cover(const std::vector<uint8_t>& rgba) {
  size_t covered = 0;
  for (size_t i = 3; i < rgba.size(); i += 4) covered += rgba[i] > 0 ? 1 : 0;
  return rgba.empty() ? 0.0 : static_cast<double>(covered) / static_cast<double>(rgba.size() / 4);
}

bool Parse(int argc, char** argv, Options& o, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--resources" && i + 1 < argc) {
      o.resources = argv[++i];
    } else if (arg == "--car" && i + 1 < argc) {
      o.car = argv[++i];
    } else if (arg == "--icon" && i + 2 < argc) {
      char* end = nullptr;
      const long size = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || size < 16 || size > 1024) {
        problem = "--icon takes a size from 16 to 1024, then a file";
        return false;
      }
      o.icons.push_back({static_cast<int>(size), argv[++i]});
    } else {
      problem = "unknown or incomplete option " + arg;
      return false;
    }
  }
  if (o.resources.empty() || o.icons.empty()) {
    problem = "--resources and at least one --icon are needed";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options o;
  std::string problem;
  if (!Parse(argc, argv, o, problem)) return Fail(problem, 2);
  if (!ResourceDirectory::Holds(o.resources)) return Fail(o.resources + " holds no SettingsData.json", 1);

  int largest = 0;
  for (const Icon& icon : o.icons) largest = std::max(largest, icon.size);
  const int drawn = std::min(largest * kSupersample, kLargestDrawing);

  // Made before the engine and destroyed after it: the renderer's GL objects go first.
  std::unique_ptr<GlContext> context;
  Engine engine;
  if (const int faulty = ResourceLoader::LoadAll(o.resources); faulty > 0)
    std::fprintf(stderr, "ironroad-icon: %d files of %s had faults (see above); drawing on their fallbacks\n", faulty,
                 o.resources.c_str());
  const Template* car = o.car.empty() ? IconScene::GarageCar(engine) : ResourceLoader::FindTemplate(o.car);
  if (car == nullptr)
    return Fail(o.car.empty() ? "the game scene's data names no car for the garage to sell; name one with --car"
                              : "no template named " + o.car + " in " + o.resources,
                1);

  std::string error;
  context = GlContext::CreateOffscreen(&error);
  if (context == nullptr) return Fail("no OpenGL 3.3 to draw the icon: " + error, 2);
  Screen::SetSize(drawn, drawn);
  if (!IconScene::Build(engine, *car, &error)) return Fail(error, 1);

  // The full-size drawing goes to the first icon's file, which is rewritten at its own size below.
  const std::string& scratch = o.icons.front().path;
  const ScreenshotRun::Result shot = ScreenshotRun::Run(engine, 2, scratch);
  if (!shot.ok) return Fail(shot.message, 1);
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  if (!PngFile::Read(scratch, width, height, pixels, &error)) return Fail(error, 1);
  if (width != drawn || height != drawn) return Fail(scratch + ": drawn at the wrong size", 1);
  if (const double cover = Cover(pixels); cover < kLeastCover)
    return Fail("the drawing of " + car->name + " covers " + std::to_string(static_cast<int>(cover * 100)) +
                    "% of the picture; the renderer drew nothing usable",
                1);

  for (const Icon& icon : o.icons) {
    if (!PngFile::Write(icon.path, icon.size, icon.size, Shrink(pixels, drawn, icon.size), &error)) return Fail(error, 1);
    std::printf("ironroad-icon: %s, %dx%d, from %s via %s\n", icon.path.c_str(), icon.size, icon.size, car->name.c_str(),
                context->description().c_str());
  }
  return 0;
}
