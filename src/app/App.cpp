#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/LevelLines.h"
#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/HeadlessLoop.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/ResourceDirectory.h"
#include "app/RunState.h"
#include "app/SaveTool.h"
#include "app/Simulator.h"
#include "app/ScreenshotRun.h"
#include "app/WindowLoop.h"
#include "content/ResourceLoader.h"
#include "framework/Preferences.h"
#include "framework/SA.h"
#include "framework/SettingsData.h"
#include "platform/audio/Mixer.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/math/Random.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/DirectoryLock.h"
#include "platform/window/Window.h"

namespace {

constexpr int kExitData = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBusy = 3;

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

// The save file as it stands: its bytes, or nothing when there is none. Made
// inside the engine, whose data directory is set.
std::optional<std::vector<uint8_t>> CurrentSave(const std::string& dataDirectory, std::string* unreadable) {
  StandardAssets::SA::Hide::SetDataDirectory(DataDirectory::Open(dataDirectory).path());
  AtomicFile::ReadResult file = AtomicFile::ReadFile(StandardAssets::SA::Hide::savePath());
  if (file.status == AtomicFile::ReadStatus::unreadable && unreadable != nullptr) *unreadable = file.error;
  if (file.status != AtomicFile::ReadStatus::read) return std::nullopt;
  return std::move(file.bytes);
}

// Opens the recording and writes its first line, before the boot reads the
// save. nullptr after saying why it cannot.
std::unique_ptr<InputRecorder> StartRecording(const AppOptions& o, const char* version, uint32_t seed) {
  RecordingFormat::Start start;
  start.version = version;
  start.seed = seed;
  start.width = Screen::width();
  start.height = Screen::height();
  start.dpi = Screen::dpi();
  std::string unreadable;
  start.save = CurrentSave(o.dataDirectory, &unreadable);
  if (!unreadable.empty())
    Say("the save file " + StandardAssets::SA::Hide::savePath() + " cannot be read (" + unreadable +
        "); the recording starts as a new player, as the game does");
  std::string error;
  std::unique_ptr<InputRecorder> recorder = InputRecorder::Create(o.recordPath, start, &error);
  if (recorder == nullptr) Say(error);
  return recorder;
}

// Returns an exit code, or -1 to go on.
int FinishRecording(InputRecorder* recorder) {
  if (recorder == nullptr) return -1;
  std::string error;
  if (recorder->Finish(&error)) return -1;
  Say(error);
  return kExitData;
}

// Puts the recording's save in the data directory before the boot reads it.
// A player's save is never replaced unasked: without --data-dir the replay
// runs only when the platform's data directory already holds that very save.
// Returns an exit code, or -1 to go on.
int PlaceRecordedSave(const AppOptions& o, const InputReplay& replay) {
  const std::optional<std::vector<uint8_t>>& recorded = replay.start().save;
  const std::optional<std::vector<uint8_t>> current = CurrentSave(o.dataDirectory, nullptr);
  const std::string& path = StandardAssets::SA::Hide::savePath();
  if (current == recorded) return -1;
  if (o.dataDirectory.empty()) {
    const std::string where = DataDirectory::Open({}).path();
    const std::string differs = !recorded ? where + " holds a save and the recording starts without one"
                                : current ? "the save in " + where + " is not the one the recording starts from"
                                          : where + " holds no save and the recording starts from one";
    Say("--replay needs --data-dir DIR: " + differs +
        "; a replay there would change the player's save (a new directory will do)");
    return kExitUsage;
  }
  if (current) Say("the save file " + path + " is replaced by the one the recording starts from");
  std::string error;
  if (recorded) {
    if (!AtomicFile::Replace(path, *recorded, &error)) {
      Say("the recording's save cannot be written: " + error);
      return kExitData;
    }
  } else {
    std::error_code ec;
    if (!std::filesystem::remove(path, ec) && ec) {
      Say("the save file " + path + " cannot be removed for a recording that starts without one: " + ec.message());
      return kExitData;
    }
  }
  return -1;
}

// The engine's generator starts from the seed, when there is one.
void SeedRandom(const std::optional<uint32_t>& seed) {
  if (seed) Random::Seed(*seed);
}

// The autopilot of --autoplay N, which prints a line per level it plays;
// nullptr without one.
std::unique_ptr<Autopilot> StartAutopilot(int levels) {
  if (levels <= 0) return nullptr;
  auto autopilot = std::make_unique<Autopilot>(levels);
  autopilot->onLevel = [](const Autopilot::LevelResult& r) {
    std::printf("ironroad: %s\n", Autopilot::Describe(r).c_str());
    std::fflush(stdout);
  };
  return autopilot;
}

void SayAutoplayResults(const Autopilot& autopilot, int levels) {
  int won = 0;
  for (const Autopilot::LevelResult& r : autopilot.results()) won += r.won ? 1 : 0;
  const int played = static_cast<int>(autopilot.results().size());
  std::printf("ironroad: autoplay: %d of %d levels played, %d won, %d lost\n", played, levels, won, played - won);
}

// How many frames a headless run may take. A replay takes --frames, where 0
// plays all its recorded frames. The autopilot stops once its levels are
// played; --frames, or ten minutes of game time a level, bounds a run that
// does not end.
int64_t HeadlessFrames(const AppOptions& o, bool replaying) {
  if (replaying || o.frames > 0) return o.frames;
  return o.autoplayLevels > 0 ? int64_t{36000} * o.autoplayLevels : 600;
}

// --headless: fixed steps with no window and no GL, played by the autopilot,
// replayed or recorded; ends with the summary line and its digest.
int PlayHeadless(const AppOptions& o, const char* version, const std::string& resources,
                 const std::optional<uint32_t>& seed, InputReplay* replay) {
  Engine engine;
  SeedRandom(seed);
  Screen::SetSize(o.width, o.height);
  if (replay != nullptr) Screen::SetDpi(replay->start().dpi);
  LoadContent(resources);
  if (replay != nullptr)
    if (const int code = PlaceRecordedSave(o, *replay); code >= 0) return code;
  std::unique_ptr<InputRecorder> recorder;
  if (!o.recordPath.empty())
    if (recorder = StartRecording(o, version, seed.value_or(0)); recorder == nullptr) return kExitData;
  EngineSetup::Install(engine, o.dataDirectory);
  std::unique_ptr<Autopilot> autopilot = StartAutopilot(o.autoplayLevels);
  const HeadlessLoop::Summary s =
      HeadlessLoop::Run(engine, HeadlessFrames(o, replay != nullptr), recorder.get(), replay, autopilot.get());
  if (int code = FinishRecording(recorder.get()); code >= 0) return code;
  if (autopilot != nullptr) SayAutoplayResults(*autopilot, o.autoplayLevels);
  // Progress that is not on disk fails the run, and its summary says why.
  const std::string& unsaved = StandardAssets::SA::SaveFault();
  std::printf("ironroad: %s%s\n", HeadlessLoop::Describe(s).c_str(),
              unsaved.empty() ? "" : (", the save could not be written: " + unsaved).c_str());
  return unsaved.empty() ? 0 : kExitData;
}

// --screenshot: --frames frames, or a replay's, drawn offscreen; the last one
// is written to a PNG.
int PlayScreenshot(const AppOptions& o, const std::string& resources, const std::optional<uint32_t>& seed,
                   InputReplay* replay) {
  std::string error;
  // Declared before the engine so it is destroyed after it: the renderer's GL
  // objects go first. Made once the game's data has loaded.
  std::unique_ptr<GlContext> context;
  Engine engine;
  SeedRandom(seed);
  LoadContent(resources);
  context = GlContext::CreateOffscreen(&error);
  if (context == nullptr) {
    Say("no OpenGL 3.3 for a screenshot: " + error + "; run with --headless to play without drawing");
    return kExitUsage;
  }
  Screen::SetSize(o.width, o.height);
  if (replay != nullptr) {
    Screen::SetDpi(replay->start().dpi);
    if (const int code = PlaceRecordedSave(o, *replay); code >= 0) return code;
  }
  EngineSetup::Install(engine, o.dataDirectory);
  const ScreenshotRun::Result r = ScreenshotRun::Run(engine, o.frames, o.screenshotPath, replay);
  if (!r.ok) {
    Say(r.message);
    return kExitData;
  }
  std::printf("ironroad: %s via %s\n", r.message.c_str(), context->description().c_str());
  return 0;
}

// The game in its window, until the window closes or --frames; recorded with
// --record.
int PlayWindow(const AppOptions& o, const char* version, const std::string& resources,
               const std::optional<uint32_t>& seed) {
  // As the offscreen context above: outlives the engine, made after the data.
  std::unique_ptr<Window> window;
  Engine engine;
  SeedRandom(seed);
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
  Screen::SetDpi(window->dpi());
  // The screen and the save as the boot will find them.
  std::unique_ptr<InputRecorder> recorder;
  if (!o.recordPath.empty())
    if (recorder = StartRecording(o, version, seed.value_or(0)); recorder == nullptr) return kExitData;
  EngineSetup::Install(engine, o.dataDirectory);
  RenderSystem::Install(engine);
  // Only a window plays sound; without a device the mixer says so and stays
  // silent. The player's switches come first, so a tune switched off never starts.
  Mixer& mixer = engine.AddSubsystem(std::make_unique<Mixer>());
  StandardAssets::Preferences::Of(engine).Apply();
  mixer.Open();
  const LevelLines levelLines(engine, stdout);
  const int64_t frames = WindowLoop::Run(engine, *window, o.frames, recorder.get());
  if (recorder == nullptr) return 0;
  if (int code = FinishRecording(recorder.get()); code >= 0) return code;
  std::printf("ironroad: recorded %lld frames to %s, %s\n", static_cast<long long>(frames), o.recordPath.c_str(),
              RunState::Of(engine).Describe().c_str());
  return 0;
}

int Play(const AppOptions& o, const char* version, const std::string& resources, const std::optional<uint32_t>& seed,
         InputReplay* replay) {
  if (o.headless) return PlayHeadless(o, version, resources, seed, replay);
  if (!o.screenshotPath.empty()) return PlayScreenshot(o, resources, seed, replay);
  return PlayWindow(o, version, resources, seed);
}

// Reads --replay's recording and checks that this game plays it as asked: its
// version, its screen (--size, if given, must be the recording's; without it
// the run takes the recording's) and --frames (no more than it has). Returns
// an exit code, or -1 to go on.
int ReadReplay(AppOptions& o, const char* version, std::unique_ptr<InputReplay>& replayOut) {
  InputReplay::Read read = InputReplay::FromFile(o.replayPath);
  if (read.replay == nullptr) {
    Say(read.error);
    return kExitData;
  }
  const InputReplay& replay = *read.replay;
  if (!o.sizeGiven) {
    o.width = replay.start().width;
    o.height = replay.start().height;
  }
  if (const std::string mismatch = replay.Mismatch(version, o.width, o.height); !mismatch.empty()) {
    Say(mismatch);
    return kExitData;
  }
  if (o.frames > replay.frames()) {
    Say(o.replayPath + ": the run has " + std::to_string(replay.frames()) + " frames, fewer than --frames " +
        std::to_string(o.frames));
    return kExitData;
  }
  if (!replay.complete())
    Say(o.replayPath + " has no last line (the recorded run stopped early); it is played to its last event, frame " +
        std::to_string(replay.frames()));
  replayOut = std::move(read.replay);
  return -1;
}

// `ironroad simulate`: its own words checked, then the game's data found as a
// played run finds it; the simulator keeps its runs in temporary directories,
// never in the player's data directory.
int Simulate(const AppOptions& o, const char* argv0) {
  const SimulatorOptions::Parsed parsed = SimulatorOptions::Parse(o.toolArguments);
  if (!parsed.ok()) {
    Say(parsed.error + " (see ironroad --help)");
    return kExitUsage;
  }
  const std::string& requested =
      parsed.options.resourcesDirectory.empty() ? o.resourcesDirectory : parsed.options.resourcesDirectory;
  const ResourceDirectory::Result found = ResourceDirectory::Find(requested, ResourceDirectory::Executable(argv0));
  if (!found.found()) {
    Say(found.Describe());
    return kExitData;
  }
  return Simulator::Run(parsed.options, found.directory, stdout, stderr);
}

}  // namespace

int RunApp(int argc, char** argv, const char* version) {
  const CommandLine::Result parsed = CommandLine::Parse(argc, argv);
  if (!parsed.ok()) {
    Say(parsed.error + " (see ironroad --help)");
    return kExitUsage;
  }
  // A replay may take its screen from the recording.
  AppOptions o = parsed.options;
  Log::SetVerbose(o.verbose);
  switch (o.command) {
    case AppOptions::Command::Help:
      std::fputs(CommandLine::Usage().c_str(), stdout);
      return 0;
    case AppOptions::Command::Version:
      std::printf("ironroad %s\n", version);
      return 0;
    case AppOptions::Command::Save:
      return SaveTool::Run(o.toolArguments, o.dataDirectory, std::cout, std::cerr);
    case AppOptions::Command::Simulate:
      return Simulate(o, argc > 0 ? argv[0] : nullptr);
    case AppOptions::Command::Play:
      break;
  }
  std::unique_ptr<InputReplay> replay;
  if (!o.replayPath.empty())
    if (const int code = ReadReplay(o, version, replay); code >= 0) return code;
  // A recording needs a seed to name: without --seed it draws one.
  std::optional<uint32_t> seed = replay != nullptr ? std::optional<uint32_t>(replay->start().seed) : o.seed;
  if (!seed && !o.recordPath.empty()) seed = std::random_device{}();
  std::string resources;
  if (int code = PrepareData(o, argc > 0 ? argv[0] : nullptr, resources); code >= 0) return code;
  // One game at a time on a data directory: held until the process ends.
  const DirectoryLock lock = DirectoryLock::Take(DataDirectory::Open(o.dataDirectory).path());
  if (lock.status() == DirectoryLock::Status::busy) {
    Say(lock.message() + "; one game at a time plays there: close it, or play on another with --data-dir DIR");
    return kExitBusy;
  }
  if (!lock.held()) Say(lock.message() + "; playing without it, so another game there would not be stopped");
  return Play(o, version, resources, seed, replay.get());
}
