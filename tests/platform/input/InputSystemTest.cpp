// The recording hook of the input queue, and feeding its entries back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace {

struct Heard {
  uint64_t frame;
  InputSystem::Kind kind;
  Key key;
  Vec2 position;
  std::string text;
  float stickX;
};

class ListRecorder : public InputSystem::Recorder {
 public:
  std::vector<Heard> heard;
  void Taken(uint64_t frame, const InputSystem::Entry& e) override {
    heard.push_back({frame, e.kind, e.key, e.position, std::string(e.text), e.stickX});
  }
};

using Feeding = std::function<void(InputSystem&)>;

// Two frames of mixed input, with a few calls that queue nothing.
const std::vector<Feeding> kFrames = {
    [](InputSystem& in) {
      in.PointerMoved({10, 20});
      in.KeyDown(Key::None);  // not a key: never queued
      in.PointerDown({11, 21});
      in.TextTyped("");  // nothing typed
      in.TextTyped("h\xC3\xA9");
      in.KeyDown(Key::A);
      in.StickMoved(0.1f);  // inside the dead zone, as the stick rests: not queued
      in.StickMoved(-0.75f);
    },
    [](InputSystem& in) {
      in.PointerUp({30, 40});
      in.KeyUp(Key::A);
      in.ReleasePointer();
      in.KeyDown(Key::Backspace);
      in.StickMoved(-1.0f);
      in.StickMoved(-2.0f);  // still full left: not queued
    },
};

std::vector<InputSystem::FrameState> Play(Engine& engine, InputSystem& input, const std::vector<Feeding>& frames) {
  std::vector<InputSystem::FrameState> states;
  for (const Feeding& feed : frames) {
    feed(input);
    engine.Step(1.0f / 60.0f);
    states.push_back(input.state());
  }
  return states;
}

}  // namespace

TEST(InputSystemRecorder, HearsEveryQueuedEventOnceInFeedingOrderWithTheFrameThatTakesIt) {
  Engine engine;
  InputSystem& input = InputSystem::Install(engine);
  engine.Step(1.0f / 60.0f);  // the recording starts mid-run: frames are the engine's
  ListRecorder recorder;
  input.SetRecorder(&recorder);
  Play(engine, input, kFrames);
  input.SetRecorder(nullptr);
  input.PointerDown({1, 1});
  engine.Step(1.0f / 60.0f);  // not heard once the recorder is gone

  using K = InputSystem::Kind;
  const std::vector<Heard> expected = {
      {2, K::Move, Key::None, {10, 20}, "", 0},   {2, K::Down, Key::None, {11, 21}, "", 0},
      {2, K::Text, Key::None, {}, "h\xC3\xA9", 0},  {2, K::KeyDown, Key::A, {}, "", 0},
      {2, K::Stick, Key::None, {}, "", -0.75f},  {3, K::Up, Key::None, {30, 40}, "", 0},
      {3, K::KeyUp, Key::A, {}, "", 0},           {3, K::Release, Key::None, {}, "", 0},
      {3, K::KeyDown, Key::Backspace, {}, "", 0}, {3, K::Stick, Key::None, {}, "", -1.0f},
  };
  ASSERT_EQ(recorder.heard.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Heard& h = recorder.heard[i];
    const Heard& e = expected[i];
    EXPECT_EQ(h.frame, e.frame) << i;
    EXPECT_EQ(h.kind, e.kind) << i;
    EXPECT_EQ(h.key, e.key) << i;
    EXPECT_EQ(h.position.x, e.position.x) << i;
    EXPECT_EQ(h.position.y, e.position.y) << i;
    EXPECT_EQ(h.text, e.text) << i;
    EXPECT_EQ(h.stickX, e.stickX) << i;
  }
}

// What was heard, fed back frame by frame into a fresh engine, gives the same
// input state every frame.
TEST(InputSystemRecorder, FeedingTheHeardEntriesBackGivesTheSameFrames) {
  ListRecorder recorder;
  std::vector<InputSystem::FrameState> original;
  {
    Engine engine;
    InputSystem& input = InputSystem::Install(engine);
    input.SetRecorder(&recorder);
    original = Play(engine, input, kFrames);
    input.SetRecorder(nullptr);
  }
  std::vector<Feeding> replayed(kFrames.size());
  for (size_t f = 0; f < replayed.size(); ++f)
    replayed[f] = [&recorder, f](InputSystem& in) {
      for (const Heard& h : recorder.heard)
        if (h.frame == f + 1) in.Feed({h.kind, h.key, h.position, h.text, h.stickX});
    };
  Engine engine;
  InputSystem& input = InputSystem::Install(engine);
  const std::vector<InputSystem::FrameState> again = Play(engine, input, replayed);
  ASSERT_EQ(again.size(), original.size());
  for (size_t f = 0; f < again.size(); ++f) {
    const InputSystem::FrameState& a = again[f];
    const InputSystem::FrameState& o = original[f];
    EXPECT_EQ(a.position.x, o.position.x) << f;
    EXPECT_EQ(a.position.y, o.position.y) << f;
    EXPECT_EQ(a.down, o.down) << f;
    EXPECT_EQ(a.held, o.held) << f;
    EXPECT_EQ(a.up, o.up) << f;
    EXPECT_EQ(a.keysDown, o.keysDown) << f;
    EXPECT_EQ(a.keysHeld, o.keysHeld) << f;
    EXPECT_EQ(a.keysUp, o.keysUp) << f;
    EXPECT_EQ(a.text, o.text) << f;
    EXPECT_EQ(a.stickX, o.stickX) << f;
  }
  // The frames differ from each other, so a Feed that lost any kind would show.
  EXPECT_TRUE(original[0].down && original[1].up && original[1].keysUp.any() && original[0].text == "h\xC3\xA9" &&
              original[0].stickX == -0.6875f);
}
