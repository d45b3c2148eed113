// A recording written by InputRecorder and read back by InputReplay, on a bare
// engine with only its input.
#include "app/InputReplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/InputRecorder.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"

namespace {

struct Heard {
  uint64_t frame;
  InputSystem::Kind kind;
  Key key;
  float x, y;
  std::string text;
  float stickX;
  bool operator==(const Heard&) const = default;
};

class ListRecorder : public InputSystem::Recorder {
 public:
  std::vector<Heard> heard;
  void Taken(uint64_t frame, const InputSystem::Entry& e) override {
    heard.push_back({frame, e.kind, e.key, e.position.x, e.position.y, std::string(e.text), e.stickX});
  }
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Every kind of event, with positions no short decimal holds, texts that need
// escaping, steps that change and a screen that changes, arrives in the same
// frames as it was taken.
TEST(InputReplay, EverythingRecordedComesBackInItsFrame) {
  TempDir dir;
  const std::string path = dir.str() + "/run.jsonl";
  RecordingFormat::Start start;
  start.version = "9";
  start.seed = 4294967295u;
  start.width = 300;
  start.height = 500;
  start.save = std::vector<uint8_t>{0, 1, 2, 250};

  const float steps[] = {1.0f / 60.0f, 0.0123457f, 0.0123457f, 1.0f / 30.0f};
  {
    Engine engine;
    Screen::SetSize(300, 500);
    InputSystem& input = InputSystem::Install(engine);
    engine.Step(0.5f);  // frames count from the recording's start
    std::string error;
    auto recorder = InputRecorder::Create(path, start, &error);
    ASSERT_NE(recorder, nullptr) << error;
    recorder->Attach(engine);
    for (int f = 0; f < 4; ++f) {
      switch (f) {
        case 0:
          input.PointerMoved({0.1f, 1.0f / 3.0f});
          input.PointerDown({123.456f, -7.0e-5f});
          input.TextTyped("q\"b\\s\n\x01 \xC3\xA9");
          break;
        case 1:
          input.KeyDown(Key::F12);
          input.KeyDown(Key::Digit0);
          input.StickMoved(-1.0f / 3.0f);
          Screen::SetSize(500, 300);
          break;
        case 3:
          input.KeyUp(Key::F12);
          input.PointerUp({299.99f, 0.0f});
          input.ReleasePointer();
          input.StickMoved(1.0f);
          Screen::SetDpi(192.0f);
          break;
        default:
          break;
      }
      recorder->BeforeStep(steps[f]);
      // A second attach keeps counting where the first left off.
      recorder->Attach(engine);
      engine.Step(steps[f]);
    }
    ASSERT_TRUE(recorder->Finish(&error)) << error;
  }
  const std::string text = ReadText(path);

  const InputReplay::Read read = InputReplay::FromText(text, path);
  ASSERT_NE(read.replay, nullptr) << read.error << "\n" << text;
  InputReplay& replay = *read.replay;
  EXPECT_TRUE(replay.complete());
  EXPECT_EQ(replay.frames(), 4);
  EXPECT_EQ(replay.start().version, "9");
  EXPECT_EQ(replay.start().seed, 4294967295u);
  EXPECT_EQ(replay.start().save, start.save);

  Engine engine;
  Screen::SetSize(300, 500);
  InputSystem& input = InputSystem::Install(engine);
  ListRecorder replayed;
  input.SetRecorder(&replayed);
  struct Screenful {
    int width, height;
    float dpi;
  };
  const Screenful screens[] = {{300, 500, 96.0f}, {500, 300, 96.0f}, {500, 300, 96.0f}, {500, 300, 192.0f}};
  for (int f = 0; f < 4; ++f) {
    const float dt = replay.BeforeStep(input);
    EXPECT_EQ(dt, steps[f]) << "frame " << f + 1;
    EXPECT_EQ(Screen::width(), screens[f].width) << "frame " << f + 1;
    EXPECT_EQ(Screen::height(), screens[f].height) << "frame " << f + 1;
    EXPECT_EQ(Screen::dpi(), screens[f].dpi) << "frame " << f + 1;
    engine.Step(dt);
  }
  input.SetRecorder(nullptr);

  using K = InputSystem::Kind;
  const std::vector<Heard> expected = {
      {1, K::Move, Key::None, 0.1f, 1.0f / 3.0f, "", 0},
      {1, K::Down, Key::None, 123.456f, -7.0e-5f, "", 0},
      {1, K::Text, Key::None, 0, 0, "q\"b\\s\n\x01 \xC3\xA9", 0},
      {2, K::KeyDown, Key::F12, 0, 0, "", 0},
      {2, K::KeyDown, Key::Digit0, 0, 0, "", 0},
      {2, K::Stick, Key::None, 0, 0, "", -1.0f / 3.0f},
      {4, K::KeyUp, Key::F12, 0, 0, "", 0},
      {4, K::Up, Key::None, 299.99f, 0.0f, "", 0},
      {4, K::Release, Key::None, 0, 0, "", 0},
      {4, K::Stick, Key::None, 0, 0, "", 1.0f},
  };
  EXPECT_EQ(replayed.heard, expected) << text;
}

// Whatever sits at a recording's path is refused, with the path and the reason,
// before it is read at length: a directory, a device that never ends, a FIFO
// that would wait for a writer, a file larger than a replay takes. A frame
// count no run can have is refused too, rather than played for days.
TEST(InputReplay, HostileRecordingsAreRefusedByName) {
  TempDir dir;
  const std::string head =
      R"({"recording":"ironroad input","version":"1","seed":1,"size":[450,800],"dpi":96,"save":null})"
      "\n";
  const std::string fifo = dir.str() + "/fifo.jsonl";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse: it takes no room on the disk, and a read of it would take 64 MiB.
  const std::string huge = dir.str() + "/huge.jsonl";
  std::filesystem::resize_file(dir.Write("huge.jsonl", ""), RecordingFormat::kLargestFile + 1);
  const std::string longest = std::to_string(RecordingFormat::kLongestRun);
  const std::string beyond = std::to_string(RecordingFormat::kLongestRun + 1);
  struct Case {
    const char* name;
    std::string path;
    std::string says;  // after the path and ": "
  };
  const Case cases[] = {
      {"a directory", dir.str(), "a directory, not a regular file"},
      {"a device without end", "/dev/zero", "a character device, not a regular file"},
      {"a FIFO", fifo, "a FIFO, not a regular file"},
      {"larger than a replay takes", huge,
       std::to_string(RecordingFormat::kLargestFile + 1) + " bytes, more than the " +
           std::to_string(RecordingFormat::kLargestFile)},
      {"frames without end", dir.Write("forever.jsonl", head + "{\"frames\":4611686018427387903}\n").string(),
       "line 2: \"frames\" is 4611686018427387903, not from 0 to " + longest},
      {"a run longer than a day", dir.Write("long.jsonl", head + "{\"frames\":" + beyond + "}\n").string(),
       "line 2: \"frames\" is " + beyond + ", not from 0 to " + longest},
      {"an event after a day", dir.Write("late.jsonl", head + "{\"frame\":" + beyond + ",\"event\":\"up\"}\n").string(),
       "line 2: \"frame\" is " + beyond + ", not from 1 to " + longest},
  };
  for (const Case& c : cases) {
    const InputReplay::Read read = InputReplay::FromFile(c.path);
    EXPECT_EQ(read.replay, nullptr) << c.name;
    EXPECT_NE(read.error.find(c.path + ": " + c.says), std::string::npos) << c.name << ": " << read.error;
  }

  // The limits hold on their edges: a day's run plays, and a file of the
  // limit's size is read while one byte less of limit refuses it.
  const std::string day = head + "{\"frame\":" + longest + ",\"event\":\"up\",\"x\":1,\"y\":2}\n{\"frames\":" + longest + "}\n";
  const std::string path = dir.Write("day.jsonl", day).string();
  const InputReplay::Read read = InputReplay::FromFile(path, day.size());
  ASSERT_NE(read.replay, nullptr) << read.error;
  EXPECT_EQ(read.replay->frames(), RecordingFormat::kLongestRun);
  const InputReplay::Read tooLarge = InputReplay::FromFile(path, day.size() - 1);
  EXPECT_EQ(tooLarge.replay, nullptr);
  EXPECT_NE(tooLarge.error.find(path + ": " + std::to_string(day.size()) + " bytes, more than the " +
                                std::to_string(day.size() - 1)),
            std::string::npos)
      << tooLarge.error;
}

