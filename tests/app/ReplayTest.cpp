// Recording a run and replaying it: in this process through the loops the app
// uses, and through the ironroad executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "app/HeadlessLoop.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/RunState.h"
#include "app/WindowLoop.h"
#include "combat/Boss.h"
#include "combat/LevelManager.h"
#include "content/ResourceLoader.h"
#include "framework/FadeScript.h"
#include "framework/SA.h"
#include "framework/SaveFile.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/window/Window.h"
#include "support/Programs.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace fs = std::filesystem;
using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace {

// AppStart seeds the generator with this and writes it into the recording's header.
// ReplayInProcess starts through AppStart too, so it plays with this constant and not with the
// seed in the text: a recording made from another seed would not end in the same state there.
constexpr uint32_t kSeed = 11;

using BinaryRun = test::ProgramRun;

// env: assignments put before the command (VAR=value ...). Without a display
// unless one is asked for (a VirtualDisplay's).
BinaryRun RunBinary(const std::string& arguments, const std::string& env = "", bool display = false) {
  // WAYLAND_DISPLAY is dropped in both cases, so a run with a display can reach one only through
  // the DISPLAY it inherits. The assignments in env come after the -u options, and arguments is
  // pasted in as it stands, so a path with spaces has to arrive already quoted.
  return test::RunProgram(std::string(display ? "env -u WAYLAND_DISPLAY " : "env -u DISPLAY -u WAYLAND_DISPLAY ") +
                          env + " " + std::string(IRONROAD_BINARY) + " " + arguments);
}

// The version the executable names, which its recordings carry.
const std::string& BinaryVersion() {
  // The executable is run for this once, on the first call; later calls get the stored string.
  static const std::string version = [] {
    std::string out = RunBinary("--version").output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // Output such as "ironroad 9" leaves "9". Without a space, find gives npos, npos + 1 wraps to
    // 0 and the whole output is kept.
    return out.substr(out.find(' ') + 1);
  }();
  return version;
}

std::string ReadText(const fs::path& path) {
  // Binary mode keeps each byte as it is, which matters because recordings and PNG files are
  // compared through this. A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The player owns one car, so START has a convoy to start.
std::vector<uint8_t> SaveWith(int coins, int level) {
  SaveData record;
  record.coins = coins;
  // Levels are stored from zero and shown from one: a save with 2 here is expected to play as
  // level 3, and one with 6 as level 7.
  record.level = level;
  record.cars.Add(0);
  return SaveFile::Encode(record);
}

// The centre of an element on screen, from the interface's last layout.
std::optional<Vec2> ScreenCentre(Engine& engine, const char* name) {
  // The entity is found by name, then matched by the address of its node against the laid-out
  // items of each interface root. The result is empty when there is no such entity, or when it
  // exists but has no item in the layout, so at least one frame must have laid it out before this
  // is asked.
  Entity* e = engine.Find(name);
  if (e == nullptr) return std::nullopt;
  for (InterfaceRoot* root : InterfaceRoot::roots())
    for (const auto& item : root->items())
      if (item.node == &e->node()) return item.screenRect.center();
  return std::nullopt;
}

// Being in scene 1 is not enough: while the fade script still animates the answer is no, so
// callers wait until the fade is over before they aim at a button. The exists() test has to stand
// before the dereference, since this is polled from the first frames on.
bool InGarage(Engine& engine) {
  return engine.scenes().activeScene().buildIndex() == 1 && StandardAssets::FadeScript::fadeScript.exists() &&
         !StandardAssets::FadeScript::fadeScript->animate;
}

// One app start as the headless app makes it: the screen, the seed, the game's
// data, then the save in place before the boot reads it.
class AppStart {
 public:
  // Builds everything up to the boot but does not boot. The engine is made first because the
  // screen, seed and resource calls name no engine, yet what they set belongs to one.
  AppStart(const fs::path& data, std::optional<std::vector<uint8_t>> save, int width = 450, int height = 800) {
    engine = std::make_unique<Engine>();
    Screen::SetSize(width, height);
    Random::Seed(kSeed);
    loadFaults = ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources");
    fs::create_directories(data);
    // Without a save the directory is left as it is, which matches a recording whose header says
    // "save":null.
    if (save) AtomicFile::Replace((data / "save.data").string(), *save);
    start.version = BinaryVersion();
    start.seed = kSeed;
    start.width = width;
    start.height = height;
    start.dpi = 96.0f;
    // The move empties the argument, so it has to follow the write to disk above. The header and
    // the file hold the same bytes.
    start.save = std::move(save);
    dataDirectory = data.string();
  }
  // A separate step because callers have work to do between construction and boot: the recording
  // tests create their recorder from start, and ReplayInProcess sets the recording's dpi. Anything
  // the boot should see must be in place before this call.
  void Install() { EngineSetup::Install(*engine, dataDirectory); }

  // Held by pointer so that the window test can destroy the engine at a moment of its choosing,
  // while the window still exists.
  std::unique_ptr<Engine> engine;
  int loadFaults = 0;
  RecordingFormat::Start start;
  std::string dataDirectory;
};

// A headless run recorded while a player boots into the garage and taps START.
struct Recorded {
  // Taken after the last recorded frame with no step in between, so a faithful replay has to end
  // in exactly this state.
  RunState state;
  std::string text;
};

// Boots with the given save, waits for the garage, taps START and lets the run begin, recording
// each frame. Because it returns a value it cannot use ASSERT; on a failure to create the recorder
// it returns an empty result, and the calling test has to stop on that itself.
Recorded RecordTapOnStart(const fs::path& file, const fs::path& data, std::vector<uint8_t> save) {
  AppStart app(data, std::move(save));
  EXPECT_EQ(app.loadFaults, 0);
  std::string error;
  std::unique_ptr<InputRecorder> recorder = InputRecorder::Create(file.string(), app.start, &error);
  EXPECT_NE(recorder, nullptr) << error;
  if (recorder == nullptr) return {};
  app.Install();
  Engine& engine = *app.engine;
  recorder->Attach(engine);
  InputSystem& input = InputSystem::Install(engine);
  // The recorder must hear of each step before the engine takes it, with the same length, or the
  // recording would not describe the frame that was played. Input queued between two calls belongs
  // to the first frame of the later one.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      recorder->BeforeStep(HeadlessLoop::kStepSeconds);
      engine.Step(HeadlessLoop::kStepSeconds);
    }
  };
  // Waits for a state instead of a fixed number of frames, but gives up after 900, so a boot that
  // never reaches the garage fails the next line instead of hanging the test.
  for (int i = 0; i < 900 && !InGarage(engine); ++i) frames(1);
  EXPECT_TRUE(InGarage(engine));
  // ScreenCentre reads the last layout, so the garage gets two more frames before the button is
  // measured.
  frames(2);
  const std::optional<Vec2> start = ScreenCentre(engine, "StartButton");
  EXPECT_TRUE(start.has_value());
  // Move, press and release each get a frame of their own. If the garage was reached after frame
  // n, the two settling frames are n+1 and n+2, the move is taken in n+3, the press in n+4 and the
  // release in n+5.
  input.PointerMoved(start.value_or(Vec2{}));
  frames(1);
  input.PointerDown(start.value_or(Vec2{}));
  frames(1);
  input.PointerUp(start.value_or(Vec2{}));
  // The first of these frames takes the release; the other 29 give the tap time to turn into a
  // run, which the tests check by the phase.
  frames(30);
  // Finish has to come before ReadText below, so that the text returned is the complete recording.
  EXPECT_TRUE(recorder->Finish(&error)) << error;
  return {RunState::Of(engine), ReadText(file)};
}

// The recording played headless in this process, into a data directory that
// holds the recording's save.
RunState ReplayInProcess(const std::string& text, const fs::path& data) {
  // The second argument only names the source in error messages; nothing is read from a file here.
  InputReplay::Read read = InputReplay::FromText(text, "recording");
  EXPECT_NE(read.replay, nullptr) << read.error;
  if (read.replay == nullptr) return {};
  const RecordingFormat::Start& s = read.replay->start();
  AppStart app(data, s.save, s.width, s.height);
  // AppStart takes no dpi, so the recording's own is set here, between construction and Install.
  // It matters for a window's recording, whose dpi need not be 96.
  Screen::SetDpi(s.dpi);
  app.Install();
  // A frame limit of 0 means no limit of its own: the run goes on to the end of the recording,
  // which the next line checks by comparing the two frame counts.
  const HeadlessLoop::Summary summary = HeadlessLoop::Run(*app.engine, 0, nullptr, read.replay.get());
  EXPECT_EQ(summary.frames, read.replay->frames());
  return summary.state;
}

}  // namespace

TEST(Replay, ARecordedRunWithTapsReplaysToTheSameStateHereAndThroughTheExecutable) {
  TempDir dir;
  const Recorded recorded = RecordTapOnStart(dir.path() / "run.jsonl", dir.path() / "played", SaveWith(120, 2));
  ASSERT_FALSE(recorded.text.empty());
  // The tap started a run on the saved level, with the saved coins.
  EXPECT_EQ(recorded.state.phase, "run");
  EXPECT_EQ(recorded.state.coins, 120);
  EXPECT_EQ(recorded.state.level, 3);
  EXPECT_NE(recorded.text.find("\"event\":\"down\""), std::string::npos) << recorded.text;

  // The replay gets a fresh directory. The one named "played" holds whatever save the recorded run
  // left behind, not the one it started from.
  const RunState here = ReplayInProcess(recorded.text, dir.path() / "here");
  EXPECT_EQ(here.Describe(), recorded.state.Describe());

  // The executable writes the recording's save into the data directory, and the
  // run it plays leaves the same save behind as the recorded one did.
  const BinaryRun replayed =
      RunBinary("--headless --replay " + (dir.path() / "run.jsonl").string() + " --data-dir " + dir.str() + "/binary" +
                " --record " + dir.str() + "/again.jsonl");
  EXPECT_EQ(replayed.code, 0) << replayed.output;
  // The executable prints its final state in the same words as RunState::Describe, so finding that
  // text in its output compares the state across the two processes.
  EXPECT_NE(replayed.output.find(recorded.state.Describe()), std::string::npos)
      << recorded.state.Describe() << "\n" << replayed.output;
  EXPECT_EQ(AtomicFile::Read(dir.str() + "/binary/save.data"), AtomicFile::Read(dir.str() + "/played/save.data"));

  // A replay recorded again is a recording of the same run: the same events in
  // the same frames, from the same start.
  EXPECT_EQ(ReadText(dir.path() / "again.jsonl"), recorded.text);
  const BinaryRun again = RunBinary("--headless --replay " + dir.str() + "/again.jsonl --data-dir " + dir.str() + "/again");
  EXPECT_EQ(again.code, 0) << again.output;
  EXPECT_NE(again.output.find(recorded.state.Describe()), std::string::npos) << again.output;
}

TEST(Replay, AReplayWithOneEventChangedEndsInAnotherState) {
  TempDir dir;
  const Recorded recorded = RecordTapOnStart(dir.path() / "run.jsonl", dir.path() / "played", SaveWith(50, 0));
  ASSERT_EQ(recorded.state.phase, "run");
  // Gives the start and length of the whole line that contains what, its newline included, so that
  // erasing the range leaves no blank line. In "ab\ncd\n" a search for "d" hits index 4, the line
  // begins at 3 and the length is 5 + 1 - 3 = 3. On the first line rfind gives npos, and npos + 1
  // is 0.
  auto lineWith = [&](const std::string& text, const char* what) {
    const size_t at = text.find(what);
    const size_t begin = text.rfind('\n', at) + 1;
    return std::make_pair(begin, text.find('\n', at) + 1 - begin);
  };
  struct Case {
    const char* name;
    std::string text;
  };
  std::vector<Case> cases;
  {
    std::string t = recorded.text;
    auto [begin, length] = lineWith(t, "\"event\":\"down\"");
    // Keeps the line's beginning up to the event, for instance {"frame":40, so the altered press
    // stays in its frame and only its position changes.
    const std::string frame = t.substr(begin, t.find(",\"event\"", begin) - begin);
    t.replace(begin, length, frame + ",\"event\":\"down\",\"x\":2,\"y\":2}\n");
    cases.push_back({"the press moved off the button", t});
  }
  {
    std::string t = recorded.text;
    auto [begin, length] = lineWith(t, "\"event\":\"down\"");
    // The move and the release stay in the recording, so this replay gets a release that no press
    // came before.
    t.erase(begin, length);
    cases.push_back({"the press left out", t});
  }
  // Neither change touches the closing frame count, so these replays run as long as the recorded
  // one and a different digest comes from the event alone. The phase shows what the difference is:
  // START was never pressed, and the game is still in the garage.
  for (const Case& c : cases) {
    const RunState replayed = ReplayInProcess(c.text, dir.path() / c.name);
    EXPECT_NE(replayed.digest, recorded.state.digest) << c.name;
    EXPECT_EQ(replayed.phase, "menu") << c.name;
  }
}

TEST(Replay, AFaultyOrForeignRecordingSaysWhatIsWrong) {
  const std::string v = BinaryVersion();
  const std::string head =
      "{\"recording\":\"ironroad input\",\"version\":\"" + v + "\",\"seed\":1,\"size\":[450,800],\"dpi\":96,\"save\":null}\n";
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"not JSON", head + "{\"frame\":1,\"event\":\"move\",\"x\":1,\"y\":1}\n{\"frame\":2,\"event\n", "line 3: not a JSON object"},
      {"not a recording", "{\"frames\":3}\n", "line 1: not an ironroad input recording"},
      {"no save", "{\"recording\":\"ironroad input\",\"version\":\"1\",\"seed\":1,\"size\":[4,4],\"dpi\":96}\n",
       "line 1: no \"save\""},
      {"bad base64", "{\"recording\":\"ironroad input\",\"version\":\"1\",\"seed\":1,\"size\":[4,4],\"dpi\":96,\"save\":\"a!==\"}",
       "line 1: \"save\" is not base64"},
      {"frames going back", head + "{\"frame\":5,\"event\":\"release\"}\n{\"frame\":2,\"event\":\"release\"}\n",
       "line 3: frame 2 after a line in frame 5"},
      {"an unknown key", head + "\n{\"frame\":1,\"event\":\"key-down\",\"key\":\"Hyper\"}\n",
       "line 3: \"key\" names no key the game knows: \"Hyper\""},
      {"an unknown event", head + "{\"frame\":1,\"event\":\"tilt\"}\n", "line 2: \"event\" is none of"},
      {"a position that is text", head + "{\"frame\":1,\"event\":\"down\",\"x\":\"1\",\"y\":1}\n",
       "line 2: \"x\" is not a number"},
      {"frame 0", head + "{\"frame\":0,\"step\":0.02}\n", "line 2: \"frame\" is 0, not from 1"},
      {"a line after the last", head + "{\"frames\":4}\n{\"frame\":4,\"event\":\"release\"}\n",
       "line 3: a line after the last one"},
      {"fewer frames than events", head + "{\"frame\":9,\"event\":\"release\"}\n{\"frames\":4}\n",
       "line 3: the run has 4 frames, but a line above is in frame 9"},
      {"empty", "", "is empty"},
  };
  for (const Case& c : cases) {
    const InputReplay::Read read = InputReplay::FromText(c.text, "run.jsonl");
    EXPECT_EQ(read.replay, nullptr) << c.name;
    // A search from position 0 backwards can match only at the very start, so this asks that the
    // message begins with the source's name.
    EXPECT_EQ(read.error.rfind("run.jsonl", 0), 0u) << c.name << ": " << read.error;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
  }

  // A good file from elsewhere: another version, another screen.
  const InputReplay::Read good = InputReplay::FromText(head + "{\"frames\":2}\n", "run.jsonl");
  ASSERT_NE(good.replay, nullptr) << good.error;
  // A recording from another version or screen is still well formed, so FromText accepts it and
  // Mismatch gives the reason as text. An empty string means that the recording fits.
  EXPECT_EQ(good.replay->Mismatch(v, 450, 800), "");
  EXPECT_NE(good.replay->Mismatch(v + ".1", 450, 800).find("recorded by ironroad " + v + "; this is ironroad " + v + ".1"),
            std::string::npos);
  EXPECT_NE(good.replay->Mismatch(v, 720, 1280).find("recorded on a 450x800 screen, not 720x1280: replay it with --size 450x800"),
            std::string::npos);

  // The executable says so in one line and exits with 1.
  TempDir dir;
  struct FileCase {
    const char* name;
    std::string text;
    std::string arguments;
    std::string says;
  };
  std::string other = head;
  // Nothing before the version in the header contains a digit, so the first match of v is the
  // version itself. The replacement may differ in length, as replace takes the old length from v.
  other.replace(other.find(v), v.size(), "0.0.1");
  // Only the last case passes --size: a replay without it takes the recording's screen, and then
  // there would be nothing to disagree about.
  const FileCase files[] = {
      {"malformed", head + "{\"frame\":1,\"event\":\"down\"\n", "", "line 2: not a JSON object"},
      {"another version", other + "{\"frames\":2}\n", "", "was recorded by ironroad 0.0.1"},
      {"another screen", head + "{\"frames\":2}\n", "--size 720x1280 ", "replay it with --size 450x800"},
  };
  for (const FileCase& f : files) {
    const fs::path file = dir.Write(std::string(f.name) + ".jsonl", f.text);
    // The case names, and so the file names, contain spaces; the quotes keep each path one
    // argument.
    const BinaryRun r = RunBinary("--headless " + f.arguments + "--replay '" + file.string() + "' --data-dir " + dir.str());
    EXPECT_EQ(r.code, 1) << f.name << ": " << r.output;
    EXPECT_NE(r.output.find(f.says), std::string::npos) << f.name << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << f.name << ": " << r.output;
  }
}

TEST(Replay, ARecordingThatCannotBeWrittenOrReadStopsTheRun) {
  TempDir dir;
  // The header is valid and carries the executable's own version, so the frame count is the only
  // thing left to refuse.
  const fs::path forever = dir.Write("forever.jsonl", "{\"recording\":\"ironroad input\",\"version\":\"" +
                                                         BinaryVersion() +
                                                         "\",\"seed\":1,\"size\":[450,800],\"dpi\":96,\"save\":null}\n"
                                                         "{\"frames\":4611686018427387903}\n");
  struct Case {
    const char* name;
    std::string arguments;
    std::string says;
  };
  const Case cases[] = {
      {"no folder to record into", "--frames 2 --record " + dir.str() + "/none/run.jsonl",
       "cannot write the recording " + dir.str() + "/none/run.jsonl"},
      {"no recording to replay", "--replay " + dir.str() + "/missing.jsonl",
       "cannot read the recording " + dir.str() + "/missing.jsonl"},
      {"a directory to replay", "--replay " + dir.str(), dir.str() + ": a directory, not a regular file"},
      {"a device to replay", "--replay /dev/zero", "/dev/zero: a character device, not a regular file"},
      {"a run without end", "--replay " + forever.string(),
       forever.string() + ": line 2: \"frames\" is 4611686018427387903, not from 0 to"},
  };
  for (const Case& c : cases) {
    const BinaryRun r = RunBinary("--headless --data-dir " + dir.str() + "/data " + c.arguments);
    EXPECT_EQ(r.code, 1) << c.name << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << ": " << r.output;
    // A played run ends with a summary that starts with "headless:", so its absence shows that the
    // refusal came before the game ran.
    EXPECT_EQ(r.output.find("headless:"), std::string::npos) << c.name << ": nothing is played\n" << r.output;
  }
}

// Without --data-dir a replay plays in the player's own data directory only
// when that already holds the recording's save; with one, the save there is
// replaced, and the replay says so.
TEST(Replay, APlayersSaveIsNeverReplacedUnasked) {
  TempDir dir;
  // Points the executable's default data directory into the temporary one, so these runs exercise
  // the default without touching the save of whoever runs the tests.
  const std::string env = "XDG_DATA_HOME=" + dir.str() + "/home";
  const fs::path playerSave = dir.path() / "home/ironroad/save.data";
  const std::vector<uint8_t> recordedSave = SaveWith(300, 6);
  const std::vector<uint8_t> playersSave = SaveWith(9, 1);

  const BinaryRun recorded = RunBinary("--headless --frames 5 --seed 2 --record " + dir.str() + "/run.jsonl", env);
  ASSERT_EQ(recorded.code, 0) << recorded.output;
  ASSERT_FALSE(AtomicFile::Exists(playerSave.string())) << "the recording started without a save";
  std::string text = ReadText(dir.path() / "run.jsonl");
  // The 11 is the length of "save":null with its quotes. Swapping in a save turns a recording that
  // started from nothing into one that starts from 300 coins; the other lines are kept. Were the
  // text not found, replace would throw instead of leaving the recording unchanged.
  text.replace(text.find("\"save\":null"), 11, "\"save\":\"" + RecordingFormat::Base64(recordedSave) + "\"");
  dir.Write("run.jsonl", text);

  ASSERT_TRUE(AtomicFile::Replace(playerSave.string(), playersSave));
  const BinaryRun refused = RunBinary("--headless --replay " + dir.str() + "/run.jsonl", env);
  // The exit code is 2 here, where a faulty recording gives 1. The message has to name both the
  // option that is needed and the directory that was spared.
  EXPECT_EQ(refused.code, 2) << refused.output;
  EXPECT_NE(refused.output.find("--replay needs --data-dir DIR"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find(dir.str() + "/home/ironroad"), std::string::npos) << refused.output;
  EXPECT_EQ(AtomicFile::Read(playerSave.string()), playersSave);

  // Now the directory already holds exactly the recording's save, so the same command goes through
  // without --data-dir.
  ASSERT_TRUE(AtomicFile::Replace(playerSave.string(), recordedSave));
  const BinaryRun same = RunBinary("--headless --replay " + dir.str() + "/run.jsonl", env);
  EXPECT_EQ(same.code, 0) << same.output;
  EXPECT_NE(same.output.find("coins 300, level 7"), std::string::npos) << same.output;

  fs::create_directories(dir.path() / "given");
  ASSERT_TRUE(AtomicFile::Replace(dir.str() + "/given/save.data", playersSave));
  const BinaryRun given = RunBinary("--headless --replay " + dir.str() + "/run.jsonl --data-dir " + dir.str() + "/given");
  EXPECT_EQ(given.code, 0) << given.output;
  EXPECT_NE(given.output.find("is replaced by the one the recording starts from"), std::string::npos) << given.output;
  // The state shows which save was played: the recording's gives 300 coins on level 7, while the
  // one that lay there had 9 coins and would have been level 2.
  EXPECT_NE(given.output.find("coins 300, level 7"), std::string::npos) << given.output;
}

// The window feeds real time: its recording keeps every frame's step, and a
// headless replay of it ends where the window run did.
TEST(Replay, AWindowRunReplaysHeadlessToTheSameState) {
  // Declared before the window so that it is destroyed after it.
  VirtualDisplay display(600, 900);
  if (!display.ok()) GTEST_SKIP() << "Xvfb did not start";
  TempDir dir;
  RunState windowed;
  {
    Window::Settings settings;
    settings.width = 270;
    settings.height = 480;
    settings.multisampling = Window::Multisampling::Off;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(settings, &error);
    // A machine that cannot make an OpenGL context skips the test; a window that fails for another
    // reason falls through to the ASSERT and fails it.
    if (window == nullptr && error.find("OpenGL") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_NE(window, nullptr) << error;
    // The size comes from the drawable and not from the settings, because the two can differ and
    // the replay must lay out its interface on the same number of pixels.
    AppStart app(dir.path() / "window", SaveWith(70, 1), window->drawableWidth(), window->drawableHeight());
    ASSERT_EQ(app.loadFaults, 0);
    // Has to be set before the recorder is created, which gets the header from start.
    // ReplayInProcess later reads the value back from there.
    app.start.dpi = window->dpi();
    std::unique_ptr<InputRecorder> recorder = InputRecorder::Create(dir.str() + "/window.jsonl", app.start, &error);
    ASSERT_NE(recorder, nullptr) << error;
    app.Install();
    Engine& engine = *app.engine;
    // ReplayInProcess installs no render system, so equal states at the end also show that drawing
    // did not change the course of the game.
    RenderSystem::Install(engine);
    InputSystem& input = InputSystem::Install(engine);
    // In stretches: each call's first frame takes next to no time.
    for (int i = 0; i < 40 && !InGarage(engine); ++i) WindowLoop::Run(engine, *window, 30, recorder.get());
    ASSERT_TRUE(InGarage(engine));
    WindowLoop::Run(engine, *window, 2, recorder.get());
    const std::optional<Vec2> start = ScreenCentre(engine, "StartButton");
    ASSERT_TRUE(start.has_value());
    // As the window would queue them from the mouse.
    input.PointerDown(*start);
    WindowLoop::Run(engine, *window, 1, recorder.get());
    input.PointerUp(*start);
    WindowLoop::Run(engine, *window, 20, recorder.get());
    ASSERT_TRUE(recorder->Finish(&error)) << error;
    windowed = RunState::Of(engine);
    app.engine.reset();  // before the window
  }
  EXPECT_EQ(windowed.phase, "run");
  const std::string text = ReadText(dir.path() / "window.jsonl");
  EXPECT_NE(text.find("\"step\":"), std::string::npos) << "the window's real-time steps are recorded";
  const RunState replayed = ReplayInProcess(text, dir.path() / "replay");
  EXPECT_EQ(replayed.Describe(), windowed.Describe());

  // The executable's window run, recorded and replayed by the executable.
  const BinaryRun window = RunBinary("--frames 90 --multisampling off --seed 4 --data-dir " + dir.str() +
                                         "/binary-window --record " + dir.str() + "/binary.jsonl",
                                     "", true);
  ASSERT_EQ(window.code, 0) << window.output;
  const size_t said = window.output.find("ironroad: recorded 90 frames to " + dir.str() + "/binary.jsonl, phase ");
  ASSERT_NE(said, std::string::npos) << window.output;
  // Takes everything from "phase " to the end of the output, line end included, and the headless
  // output further down must contain it verbatim.
  const std::string state = window.output.substr(window.output.find("phase ", said));
  const std::string head = ReadText(dir.path() / "binary.jsonl");
  // Cuts the two numbers out of the header: from "size":[270,480] it leaves 270,480. The 8 is the
  // length of "size":[ and the first closing bracket in the file has to be the one that ends this
  // array. The command below then joins the halves with an x, as --size wants them.
  const std::string size = head.substr(head.find("\"size\":[") + 8, head.find(']') - head.find("\"size\":[") - 8);
  const BinaryRun headless = RunBinary("--headless --size " + size.substr(0, size.find(',')) + "x" +
                                       size.substr(size.find(',') + 1) + " --replay " + dir.str() +
                                       "/binary.jsonl --data-dir " + dir.str() + "/binary-replay");
  EXPECT_EQ(headless.code, 0) << headless.output;
  EXPECT_NE(headless.output.find("headless: 90 frames"), std::string::npos) << headless.output;
  EXPECT_NE(headless.output.find(state), std::string::npos) << state << "\n" << headless.output;
}

// --frames stops a replay early, headless or drawn: it ends where a run
// recorded for just those frames ends. Without --size a replay takes the
// recording's screen.
TEST(Replay, FramesStopAReplayWhereAShorterRecordingEnds) {
  TempDir dir;
  // Both recordings share the seed, the screen and the autopilot, so they are the same run until
  // the frame limit cuts one short. Each has its own data directory, or the second would start
  // from what the first saved. The frames argument is pasted in as it stands and needs its
  // trailing space.
  auto record = [&](const std::string& name, const std::string& frames) {
    return RunBinary("--headless --autoplay 1 --seed 2 --size 300x600 " + frames + "--data-dir " + dir.str() + "/" +
                     name + " --record " + dir.str() + "/" + name + ".jsonl");
  };
  // The 23 characters are the 7 of "digest=" and 16 for the value. Output without a digest gives
  // an empty string.
  auto digest = [](const std::string& output) {
    const size_t at = output.find("digest=");
    return at == std::string::npos ? std::string() : output.substr(at, 23);
  };
  const BinaryRun whole = record("whole", "");
  const BinaryRun part = record("part", "--frames 600 ");
  ASSERT_EQ(whole.code, 0) << whole.output;
  ASSERT_EQ(part.code, 0) << part.output;
  // Two outputs without a digest would compare as equal further down, so the test first makes sure
  // that there is one. The next line makes sure that stopping at frame 600 differs from playing to
  // the end.
  ASSERT_NE(digest(part.output), "") << part.output;
  ASSERT_NE(digest(part.output), digest(whole.output)) << "the level goes on after frame 600";

  const std::string wholeFile = dir.str() + "/whole.jsonl";
  const BinaryRun cut = RunBinary("--headless --frames 600 --replay " + wholeFile + " --data-dir " + dir.str() + "/cut");
  EXPECT_EQ(cut.code, 0) << cut.output;
  EXPECT_NE(cut.output.find("headless: 600 frames"), std::string::npos) << cut.output;
  EXPECT_EQ(digest(cut.output), digest(part.output)) << cut.output;

  // A limit beyond the recording's end is an error and not a shorter run: the exit code is 1, the
  // message names the file and no summary is printed.
  const BinaryRun longer =
      RunBinary("--headless --frames 100000 --replay " + wholeFile + " --data-dir " + dir.str() + "/longer");
  EXPECT_EQ(longer.code, 1) << longer.output;
  EXPECT_NE(longer.output.find(wholeFile + ": the run has "), std::string::npos) << longer.output;
  EXPECT_NE(longer.output.find("frames, fewer than --frames 100000"), std::string::npos) << longer.output;
  EXPECT_EQ(longer.output.find("headless:"), std::string::npos) << longer.output;

  // Frame 600 of the whole run, drawn, is the last frame of the shorter one.
  const BinaryRun cutShot = RunBinary("--frames 600 --replay " + wholeFile + " --screenshot " + dir.str() +
                                      "/cut.png --data-dir " + dir.str() + "/cut-shot");
  if (cutShot.code == 2 && cutShot.output.find("no OpenGL") != std::string::npos)
    GTEST_SKIP() << "no GL context could be made here: " << cutShot.output;
  ASSERT_EQ(cutShot.code, 0) << cutShot.output;
  EXPECT_NE(cutShot.output.find("(300x600, frame 600)"), std::string::npos) << cutShot.output;
  // Needs no --frames, since this recording ends at frame 600 by itself.
  const BinaryRun partShot = RunBinary("--replay " + dir.str() + "/part.jsonl --screenshot " + dir.str() +
                                       "/part.png --data-dir " + dir.str() + "/part-shot");
  ASSERT_EQ(partShot.code, 0) << partShot.output;
  // Comes before the comparison because two blank pictures would be equal as well.
  EXPECT_TRUE(test::IsDrawnPicture(dir.str() + "/cut.png", 300, 600));
  EXPECT_EQ(ReadText(dir.path() / "cut.png"), ReadText(dir.path() / "part.png"));
}

// The frames the autopilot names for its moments, and those a headless summary
// gives each phase, are the frames a replay of the recorded run stops on to
// show them: each moment holds there, and the edge ones not a frame earlier.
TEST(Replay, TheMomentsAndPhasesARunNamesAreTheFramesAReplayShowsThemOn) {
  TempDir dir;
  std::string text;
  // Declared outside the block, as its results are read long after the engine that it played on is
  // gone.
  Autopilot autopilot(1);
  HeadlessLoop::Summary played;
  {
    AppStart app(dir.path() / "played", SaveWith(300, 2));  // LEVEL 3, which ends with a boss
    ASSERT_EQ(app.loadFaults, 0);
    std::string error;
    std::unique_ptr<InputRecorder> recorder = InputRecorder::Create(dir.str() + "/run.jsonl", app.start, &error);
    ASSERT_NE(recorder, nullptr) << error;
    app.Install();
    played = HeadlessLoop::Run(*app.engine, 60000, recorder.get(), nullptr, &autopilot);
    ASSERT_TRUE(recorder->Finish(&error)) << error;
    text = ReadText(dir.path() / "run.jsonl");
  }
  ASSERT_EQ(autopilot.results().size(), 1u) << HeadlessLoop::Describe(played);
  const Autopilot::LevelResult& level = autopilot.results()[0];
  ASSERT_TRUE(level.won) << Autopilot::Describe(level);
  const Autopilot::Moments& m = level.frames;
  // Each of these numbers becomes a frame limit further down, and a limit of 0 would play the
  // whole recording instead of stopping at a moment.
  for (int64_t frame : {m.loading, m.garage, m.run, m.fight, m.boss, m.result}) ASSERT_GT(frame, 0) << Autopilot::Describe(level);
  EXPECT_LT(m.loading, m.garage);
  EXPECT_LT(m.garage, m.run);
  EXPECT_LT(m.fight, m.boss);
  EXPECT_LT(m.boss, m.result);
  // The menu and win frames are copied from the summary itself, so for those two only the name and
  // the place in the order are compared. The first frame of the boot and the start of the run are
  // checked as numbers, the latter against the autopilot's own count.
  const std::vector<HeadlessLoop::PhaseStart> phases = {{"boot", 1}, {"menu", played.phases.at(1).frame},
                                                        {"run", m.run}, {"win", played.phases.at(3).frame}};
  EXPECT_EQ(played.phases, phases) << HeadlessLoop::Describe(played);
  EXPECT_LE(played.phases.at(3).frame, m.result);

  // The replay stopped on a frame, then what it shows there.
  int replays = 0;
  // Every call plays the recording again from its first frame on a new engine, in a numbered
  // directory of its own, stops after the given frame and asks the predicate about the engine as
  // it stands. A predicate therefore sees one moment and cannot depend on an earlier call, unless
  // the test carries a value over itself.
  auto at = [&](int64_t frame, const std::function<bool(Engine&)>& shows) {
    InputReplay::Read read = InputReplay::FromText(text, "recording");
    EXPECT_NE(read.replay, nullptr) << read.error;
    if (read.replay == nullptr) return false;
    AppStart app(dir.path() / ("replay" + std::to_string(++replays)), read.replay->start().save);
    app.Install();
    HeadlessLoop::Run(*app.engine, frame, nullptr, read.replay.get());
    return shows(*app.engine);
  };
  auto phase = [](const char* name) { return [name](Engine&) { return RunState::Phase() == std::string(name); }; };
  // Answers -1 when there is no level manager, so that a missing level cannot pass for one with no
  // kills yet.
  auto kills = [](Engine&) { return LevelManager::scr.exists() ? LevelManager::scr->killedEnemyCount : -1; };
  auto boss = [](Engine&) { return LevelManager::scr.exists() ? LevelManager::scr->boss() : nullptr; };
  // An absent or inactive boss counts as -1, so a health above 0 also says that the boss is on the
  // scene.
  auto bossHealth = [&](Engine& e) {
    const Boss* b = boss(e);
    return b != nullptr && b->entity().activeInHierarchy() ? b->health : -1;
  };

  EXPECT_TRUE(at(m.loading, [](Engine&) {
    const auto* fade = StandardAssets::FadeScript::fadeScript.get();
    return RunState::Phase() == std::string("boot") && fade != nullptr && !fade->animate;
  }));
  EXPECT_TRUE(at(m.garage, [](Engine& e) { return RunState::Phase() == std::string("menu") && e.Find("StartButton") != nullptr; }));
  // An edge is shown by two replays: the frame before must still be in the garage and the frame
  // itself in the run. The same pairing follows for the first kill, where the count goes from 0 to
  // 1, and for the win.
  EXPECT_TRUE(at(m.run - 1, phase("menu")));
  EXPECT_TRUE(at(m.run, phase("run")));
  EXPECT_TRUE(at(m.fight - 1, [&](Engine& e) { return kills(e) == 0; }));
  EXPECT_TRUE(at(m.fight, [&](Engine& e) { return kills(e) == 1; }));
  // Filled in by the first of the next two checks and read by the second, so their order matters.
  // The boss moment is the last frame before the boss loses health: one frame later the value must
  // be lower.
  int fullHealth = 0;
  EXPECT_TRUE(at(m.boss, [&](Engine& e) { return (fullHealth = bossHealth(e)) > 0; }));
  EXPECT_TRUE(at(m.boss + 1, [&](Engine& e) { return bossHealth(e) < fullHealth; }));
  EXPECT_TRUE(at(phases[3].frame - 1, phase("run")));
  EXPECT_TRUE(at(phases[3].frame, phase("win")));
  // The result may come later than the start of the win phase, so there is no check of the frame
  // before it.
  EXPECT_TRUE(at(m.result, phase("win")));
}
