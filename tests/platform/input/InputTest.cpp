/*
 * Checks what the static Input queries report in a frame after events were fed to the InputSystem.
 * Events are queued first, and engine.Step then turns them into one state that holds for the whole
 * frame. Pointer results are sampled inside a behaviour's Update, as game code would see them,
 * while keys and the stick are read after the step. Presses, releases and typed text last one
 * frame; held buttons, held keys and the stick's steering carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace {

// What Input reports during one frame's Update.
struct Seen {
  // down and up mark the frame of the change, while held is the state after all of the frame's
  // events. A press and release fed together therefore give down and up true with held false.
  bool down, held, up;
  Vec2 position, delta;
};

// Records one entry per Update, so entry i belongs to the i-th step after it was added.
class Sampler : public Behaviour {
 public:
  std::vector<Seen> frames;
  std::vector<std::string> text;

 protected:
  void Update() override {
    frames.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(), Input::pointerPosition(),
                      Input::pointerDelta()});
    // Builds a string of its own, because the typed text is replaced in the next frame.
    text.emplace_back(Input::inputString());
  }
};

}  // namespace

TEST(Input, PointerStateIsLatchedOncePerFrameFromWhatWasFed) {
  using Feed = std::function<void(InputSystem&)>;
  struct Case {
    const char* name;
    std::vector<Feed> frames;  // what is fed before each frame
    std::vector<Seen> expected;
  };
  // The point is captured by value, as the returned Feed runs later, when the argument is gone.
  auto down = [](Vec2 p) { return Feed([p](InputSystem& in) { in.PointerDown(p); }); };
  auto up = [](Vec2 p) { return Feed([p](InputSystem& in) { in.PointerUp(p); }); };
  auto move = [](Vec2 p) { return Feed([p](InputSystem& in) { in.PointerMoved(p); }); };
  auto nothing = Feed([](InputSystem&) {});
  // Queues two feeds ahead of the same step, which is how a row puts two events into one frame.
  auto both = [](Feed a, Feed b) { return Feed([a, b](InputSystem& in) { a(in); b(in); }); };
  // The pointer starts at (0, 0), so a row's first delta equals its first position; after that it
  // is the difference, as in (15, 20) - (10, 20) = (5, 0). A press or release that is ignored
  // still moves the pointer: the second press sets no down flag but leaves the position at (3, 3).
  const std::vector<Case> cases = {
      {"press, hold, release",
       {down({10, 20}), move({15, 20}), up({15, 30}), nothing},
       {{true, true, false, {10, 20}, {10, 20}},
        {false, true, false, {15, 20}, {5, 0}},
        {false, false, true, {15, 30}, {0, 10}},
        {false, false, false, {15, 30}, {0, 0}}}},
      {"press and release within one frame register both",
       {both(down({5, 5}), up({6, 5})), nothing},
       {{true, false, true, {6, 5}, {6, 5}}, {false, false, false, {6, 5}, {0, 0}}}},
      {"a release while up and a second press while held are ignored",
       {up({1, 1}), down({2, 2}), down({3, 3}), up({4, 4})},
       {{false, false, false, {1, 1}, {1, 1}},
        {true, true, false, {2, 2}, {1, 1}},
        {false, true, false, {3, 3}, {1, 1}},
        {false, false, true, {4, 4}, {1, 1}}}},
      {"losing focus lets the button go where it is",
       {down({7, 8}), Feed([](InputSystem& in) { in.ReleasePointer(); }), nothing},
       {{true, true, false, {7, 8}, {7, 8}}, {false, false, true, {7, 8}, {0, 0}}, {false, false, false, {7, 8}, {0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine per row puts the pointer back at the origin, which the first deltas rely on.
    Engine engine;
    InputSystem& input = InputSystem::Install(engine);
    Sampler& s = engine.CreateEntity("sampler").Add<Sampler>();
    for (const Feed& f : c.frames) {
      f(input);
      engine.Step(0.02f);
    }
    ASSERT_EQ(s.frames.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      const Seen& got = s.frames[i];
      const Seen& want = c.expected[i];
      EXPECT_EQ(got.down, want.down);
      EXPECT_EQ(got.held, want.held);
      EXPECT_EQ(got.up, want.up);
      EXPECT_EQ(got.position, want.position);
      EXPECT_EQ(got.delta, want.delta);
    }
  }
}

TEST(Input, KeysAndTypedTextLastOneFrameAndKeepTheirOrder) {
  Engine engine;
  InputSystem& input = InputSystem::Install(engine);
  EXPECT_EQ(&InputSystem::Install(engine), &input);  // one per engine
  Sampler& s = engine.CreateEntity("sampler").Add<Sampler>();

  input.KeyDown(Key::Digit1);
  input.TextTyped("12");
  input.KeyDown(Key::Backspace);
  input.TextTyped("3");
  input.KeyDown(Key::Return);
  engine.Step(0.02f);
  // Backspace and Return enter the text as "\b" and "\n" at their place in the queue. The Digit1
  // key adds no character; its "1" comes from TextTyped.
  EXPECT_EQ(s.text.back(), "12\b3\n");
  EXPECT_TRUE(Input::GetKeyDown(Key::Digit1));
  EXPECT_TRUE(Input::GetKey(Key::Digit1));
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));

  input.KeyUp(Key::Digit1);
  engine.Step(0.02f);
  EXPECT_EQ(s.text.back(), "");
  EXPECT_FALSE(Input::GetKeyDown(Key::Digit1));
  EXPECT_FALSE(Input::GetKey(Key::Digit1));
  EXPECT_TRUE(Input::GetKeyUp(Key::Digit1));
  EXPECT_TRUE(Input::GetKey(Key::Backspace));  // never released

  engine.Step(0.02f);
  EXPECT_FALSE(Input::GetKeyUp(Key::Digit1));
}

// The stick holds its steering from frame to frame until it is fed again; the
// dead zone rests at 0 and the travel past it is stretched back to 0..1.
TEST(Input, TheStickSteersPastItsDeadZoneAndHoldsUntilFedAgain) {
  Engine engine;
  InputSystem& input = InputSystem::Install(engine);
  struct Case {
    const char* what;
    std::vector<float> fed;  // in one frame, in this order
    float steering;
  };
  // The dead zone is 0.2, and the rest is stretched: 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5.
  // Leans past the stop are cut to 1 before use, so -3 steers as -1. The rows share one engine and
  // their order matters: "held" feeds nothing and expects the -1 left by the row before it.
  const Case cases[] = {
      {"full left", {-1.0f}, -1.0f},
      {"held: nothing fed", {}, -1.0f},
      {"full right", {1.0f}, 1.0f},
      {"inside the dead zone", {0.15f}, 0.0f},
      {"half way past the dead zone", {0.6f}, 0.5f},
      {"on the dead zone's edge", {-0.2f}, 0.0f},
      {"beyond the stop", {-3.0f}, -1.0f},
      {"the last of a frame's moves", {1.0f, 0.0f, -0.6f}, -0.5f},
      {"not a number rests", {std::nanf("")}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (float x : c.fed) input.StickMoved(x);
    engine.Step(0.02f);
    EXPECT_FLOAT_EQ(Input::stickX(), c.steering);
  }
  // Losing the focus lets go of the stick; the same lean fed afterwards steers again.
  input.StickMoved(0.6f);
  engine.Step(0.02f);
  input.ReleasePointer();
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(Input::stickX(), 0.0f);
  // The same value as before the release. If that earlier lean were still remembered, this feed
  // could pass for no change and the steering would stay at 0.
  input.StickMoved(0.6f);
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(Input::stickX(), 0.5f);
}

TEST(Input, WithoutAnInputSystemNothingIsPressed) {
  Engine engine;
  engine.Step(0.02f);
  // Holds only if an InputSystem installed by an earlier test in this process went away with its
  // engine.
  EXPECT_EQ(InputSystem::current(), nullptr);
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_EQ(Input::pointerPosition(), Vec2::zero());
  EXPECT_TRUE(Input::inputString().empty());
  EXPECT_EQ(Input::stickX(), 0.0f);
}
