// A recording written by InputRecorder and read back by InputReplay, on a bare
// engine with only its input.
#include "app/InputReplay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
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
  bool operator==(const Heard&) const = default;
};

class ListRecorder : public InputSystem::Recorder {
 public:
  std::vector<Heard> heard;
  void Taken(uint64_t frame, const InputSystem::Entry& e) override {
    heard.push_back({frame, e.kind, e.key, e.position.x, e.position.y, std::string(e.text)});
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
          Screen::SetSize(500, 300);
          break;
        case 3:
          input.KeyUp(Key::F12);
          input.PointerUp({299.99f, 0.0f});
          input.ReleasePointer();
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
      {1, K::Move, Key::None, 0.1f, 1.0f / 3.0f, ""},
      {1, K::Down, Key::None, 123.456f, -7.0e-5f, ""},
      {1, K::Text, Key::None, 0, 0, "q\"b\\s\n\x01 \xC3\xA9"},
      {2, K::KeyDown, Key::F12, 0, 0, ""},
      {2, K::KeyDown, Key::Digit0, 0, 0, ""},
      {4, K::KeyUp, Key::F12, 0, 0, ""},
      {4, K::Up, Key::None, 299.99f, 0.0f, ""},
      {4, K::Release, Key::None, 0, 0, ""},
  };
  EXPECT_EQ(replayed.heard, expected) << text;
}
