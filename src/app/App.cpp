#include "app/App.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/HeadlessLoop.h"
#include "app/ResourceDirectory.h"
#include "app/SaveTool.h"
#include "app/ScreenshotRun.h"
#include "app/WindowLoop.h"
#include "content/ResourceLoader.h"
#include "framework/SettingsData.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/math/Random.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/window/Window.h"

namespace {

constexpr int kExitData = 1;
constexpr int kExitUsage = 2;

void Say(const std::string& line) { std::fprintf(stderr, "ironroad: %s\n", line.c_str()); }

// Where the game's data is, and the data directory, shared by every mode.
// Returns an exit code, or -1 to go on.
int PrepareData(const AppOptions& o, const char* argv0, std::string& resourcesOut) {
  const ResourceDirectory::Result found =
      ResourceDirectory::Find(o.resourcesDirectory, ResourceDirectory::Executable(argv0));
  if (!found.found()) {
    Say(found.Describe());
    return kExitData;
  }
  resourcesOut = found.directory;
  DataDirectory data = DataDirectory::Open(o.dataDirectory);
  if (!data.ok()) {
    Say(data.error());
    return kExitData;
  }
  return -1;
}

// Registers the game's data as the current engine's resources. Every fault in
// the data has a fallback named in its own line; the game plays on it.
void LoadContent(const std::string& resources) {
  if (const int faulty = ResourceLoader::LoadAll(resources); faulty > 0)
    Say(std::to_string(faulty) + (faulty == 1 ? " file" : " files") + " of the game's data in " + resources +
        " had faults (see the lines above); the game plays on the fallbacks named there");
}

// The command line's choice, else the settings asset's.
Window::Multisampling ChosenMultisampling(const AppOptions& o) {
  if (o.multisampling) return *o.multisampling;
  using Setting = StandardAssets::SettingsData::DisplaySettings::Multisampling;
  const auto* settings = Resources::Load<StandardAssets::SettingsData>("SettingsData");
  switch (settings != nullptr ? settings->displaySettings.multisampling : Setting::automatic) {
    case Setting::on:
      return Window::Multisampling::On;
    case Setting::off:
      return Window::Multisampling::Off;
    case Setting::automatic:
      break;
  }
  return Window::Multisampling::Automatic;
}

const char* kNoDrawingHint = "run with --headless (no drawing), or --frames N --screenshot FILE (drawn offscreen)";

int Play(const AppOptions& o, const char* version, const std::string& resources) {
  if (o.headless) {
    Screen::SetSize(o.width, o.height);
    Engine engine;
    LoadContent(resources);
    EngineSetup::Install(engine, o.dataDirectory);
    const HeadlessLoop::Summary s = HeadlessLoop::Run(engine, o.frames > 0 ? o.frames : 600);
    std::printf("ironroad: %s\n", HeadlessLoop::Describe(s).c_str());
    return 0;
  }

  if (!o.screenshotPath.empty()) {
    std::string error;
    // Declared before the engine so it is destroyed after it: the renderer's GL
    // objects go first. Made once the game's data has loaded.
    std::unique_ptr<GlContext> context;
    Engine engine;
    LoadContent(resources);
    context = GlContext::CreateOffscreen(&error);
    if (context == nullptr) {
      Say("no OpenGL 3.3 for a screenshot: " + error + "; run with --headless to play without drawing");
      return kExitUsage;
    }
    Screen::SetSize(o.width, o.height);
    EngineSetup::Install(engine, o.dataDirectory);
    const ScreenshotRun::Result r = ScreenshotRun::Run(engine, o.frames, o.screenshotPath);
    if (!r.ok) {
      Say(r.message);
      return kExitData;
    }
    std::printf("ironroad: %s via %s\n", r.message.c_str(), context->description().c_str());
    return 0;
  }

  // As the offscreen context above: outlives the engine, made after the data.
  std::unique_ptr<Window> window;
  Engine engine;
  LoadContent(resources);
  Window::Settings settings;
  settings.width = o.width;
  settings.height = o.height;
  settings.title = std::string("Ironroad ") + version;
  settings.multisampling = ChosenMultisampling(o);
  std::string error;
  window = Window::Create(settings, &error);
  if (window == nullptr) {
    Say("cannot show the game: " + error + "; " + kNoDrawingHint);
    return kExitUsage;
  }
  Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  EngineSetup::Install(engine, o.dataDirectory);
  RenderSystem::Install(engine);
  WindowLoop::Run(engine, *window, o.frames);
  return 0;
}

}  // namespace

int RunApp(int argc, char** argv, const char* version) {
  const CommandLine::Result parsed = CommandLine::Parse(argc, argv);
  if (!parsed.ok()) {
    Say(parsed.error + " (see ironroad --help)");
    return kExitUsage;
  }
  const AppOptions& o = parsed.options;
  switch (o.command) {
    case AppOptions::Command::Help:
      std::fputs(CommandLine::Usage().c_str(), stdout);
      return 0;
    case AppOptions::Command::Version:
      std::printf("ironroad %s\n", version);
      return 0;
    case AppOptions::Command::Save:
      return SaveTool::Run(o.toolArguments, o.dataDirectory, std::cout, std::cerr);
    case AppOptions::Command::Play:
      break;
  }
  if (o.seed) Random::Seed(*o.seed);
  std::string resources;
  if (int code = PrepareData(o, argc > 0 ? argv[0] : nullptr, resources); code >= 0) return code;
  return Play(o, version, resources);
}
