/*
 * Steps an engine through whole frames and checks what timed effects leave behind: a scale that
 * pops and returns, a picture shown after a wait, and an object that vanishes after a delay, with
 * or without shrinking. Each test has an engine of its own, stepped in frames of 1/60 s for the
 * pops and through Advance in frames of 1/8 s for the waits. The vanishing tests share the
 * Vanishing struct, which configures the component while its object is off, so that switching on
 * is what starts it. Several tests cut an effect short to check that it cleans up and can run
 * again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/effects/LegacyAnimation.h"
#include "platform/physics/PhysicsBody.h"
#include "presentation/DisappearAfter.h"
#include "presentation/PopUpScript.h"
#include "presentation/WarningScript.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

namespace {

// Frames of 1/8 s: game time adds up exactly, so waits end on known frames.
constexpr float kFrame = 0.125f;

// Rounds up to whole frames: 0.5 s gives four, 0.3 s gives three, and zero or less gives none.
// Times that are multiples of 1/8 s come out exactly.
void Advance(Engine& engine, float seconds) {
  for (float t = 0; t < seconds; t += kFrame) engine.Step(kFrame);
}

}  // namespace

TEST(PopUpScript, SwellsTowardsItsTopAndReturnsWithinAHundredthOfItsOwnScale) {
  Engine engine;
  Entity& badge = engine.CreateEntity("Badge");
  PopUpScript& pop = badge.Add<PopUpScript>();
  // The first frame lets the script take the object's own scale, here 1, from which the target of
  // 1.4 comes.
  engine.Step(1.0f / 60.0f);
  ExpectVec(pop.targetScale, {1.4f, 1.4f, 1.4f});
  pop.Play();
  float top = 0;
  std::vector<float> scales;
  for (int i = 0; i < 60; ++i) {
    engine.Step(1.0f / 60.0f);
    scales.push_back(badge.node().localScale().x);
    top = std::max(top, scales.back());
  }
  EXPECT_GT(top, 1.39f);
  EXPECT_LE(top, 1.4f);
  const float end = scales.back();
  EXPECT_NEAR(end, 1.0f, 0.01f);
  // The return closes in on the object's scale and stops within a hundredth of it, so code that
  // compares the scale with 1 exactly after a pop would not match.
  EXPECT_NE(end, 1.0f);  // it does not snap to its own scale
  // Finished: the scale no longer changes.
  EXPECT_EQ(scales[scales.size() - 2], end);
}

TEST(PopUpScript, PopsAskedForInQuickSuccessionRunAsOnePop) {
  // Ten coins landing in one frame each ask for a pop: the icon pops as it does
  // for one, not ten times as fast.
  Engine engine;
  Entity& once = engine.CreateEntity("Once");
  Entity& often = engine.CreateEntity("Often");
  PopUpScript& a = once.Add<PopUpScript>();
  PopUpScript& b = often.Add<PopUpScript>();
  engine.Step(1.0f / 60.0f);
  a.Play();
  for (int i = 0; i < 10; ++i) b.Play();
  for (int i = 0; i < 30; ++i) {
    // The two objects are compared frame by frame, because a pop that ran faster could still end
    // at the same scale.
    engine.Step(1.0f / 60.0f);
    ASSERT_FLOAT_EQ(often.node().localScale().x, once.node().localScale().x) << "frame " << i;
  }
}

TEST(PopUpScript, APlayBeforeTheFirstFramePopsAroundTheObjectsOwnScale) {
  Engine engine;
  Entity& badge = engine.CreateEntity("Badge");
  badge.node().SetLocalScale({2, 2, 2});
  // Play comes before any frame, so it must read the object's scale of 2 itself. A pop around an
  // assumed scale of 1 would end near 1.
  badge.Add<PopUpScript>().Play();
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
  EXPECT_NEAR(badge.node().localScale().x, 2.0f, 0.01f);
}

TEST(WarningScript, ShowsOnceForTheFirstCallsTimesAndIgnoresCallsWhileBusy) {
  Engine engine;
  Entity& image = engine.CreateEntity("Warning Image");
  image.SetActive(false);
  WarningScript& warning = engine.CreateEntity("Warning").Add<WarningScript>();
  warning.image = &image;
  // Checked before any frame is stepped: the static pointer is already set once the component has
  // been added.
  ASSERT_EQ(WarningScript::scr.get(), &warning);

  // The first argument is the time on screen and the second is the wait before it: the picture
  // shows from 2.0 s to 3.25 s.
  warning.Play(1.25f, 2.0f);
  Advance(engine, 0.5f);
  warning.Play(5.0f, 0.25f);  // pending: ignored
  struct Check {
    float at;
    bool shown;
  };
  // Had the call at 0.5 s been heard, the picture would have come on at 0.75 s, so the check at
  // 1.875 s catches that. The one at 9 s finds a late second showing.
  const Check checks[] = {{1.875f, false}, {2.25f, true}, {3.125f, true}, {3.5f, false}, {9.0f, false}};
  float now = 0.5f;
  for (const Check& c : checks) {
    Advance(engine, c.at - now);
    now = c.at;
    EXPECT_EQ(image.activeSelf(), c.shown) << "at " << c.at << " s";
  }
  EXPECT_FALSE(warning.playing());

  warning.Play(0.5f, 0.25f);  // idle again: heard
  // The wait of 0.25 s is over and the picture is halfway through its 0.5 s.
  Advance(engine, 0.5f);
  EXPECT_TRUE(image.activeSelf());
}

TEST(WarningScript, SwitchedOffWhileBusyHidesThePictureAndHearsTheNextCall) {
  Engine engine;
  Entity& image = engine.CreateEntity("Warning Image");
  image.SetActive(false);
  Entity& holder = engine.CreateEntity("Warning");
  WarningScript& warning = holder.Add<WarningScript>();
  warning.image = &image;
  warning.Play(1.0f, 0.25f);
  Advance(engine, 0.5f);
  ASSERT_TRUE(image.activeSelf());
  // The picture is a separate entity and not a child of the holder, so switching the holder off
  // does not hide it by itself; the script has to.
  holder.SetActive(false);
  EXPECT_FALSE(image.activeSelf());
  holder.SetActive(true);
  // A script that still thought itself busy would ignore this call, so being switched off must
  // also end the run.
  warning.Play(1.0f, 0.25f);
  Advance(engine, 0.5f);
  EXPECT_TRUE(image.activeSelf());
}

namespace {

// The engine is declared first because the entities and components below are created from it in
// declaration order. The two bodies are built with opposite kinematic flags, so that both holding
// a body and freeing one show up as a change.
struct Vanishing {
  Engine engine;
  Entity& object = engine.CreateEntity("Debris");
  Entity& child = engine.CreateEntity("Piece", &object.node());
  PhysicsBody& body = object.Add<PhysicsBody>(1.0f, false);
  PhysicsBody& childBody = child.Add<PhysicsBody>(1.0f, true);
  LegacyAnimation& anim = object.Add<LegacyAnimation>();
  DisappearAfter* disappear = nullptr;

  // Added switched off, so that switching on starts it as a pool would.
  void Add(float delay, bool shrink, float shrinkTime, bool ragdoll, Node* pivot = nullptr) {
    object.SetActive(false);
    disappear = &object.Add<DisappearAfter>();
    disappear->delay = delay;
    disappear->shrink = shrink;
    disappear->shrinkTime = shrinkTime;
    disappear->hasRagdoll = ragdoll;
    disappear->pivot = pivot;
    object.SetActive(true);
  }
};

}  // namespace

TEST(DisappearAfter, WithoutShrinkWaitsThenSwitchesOffWithoutTouchingTheScale) {
  Vanishing v;
  v.Add(1.0f, false, 0.25f, false);
  Advance(v.engine, 0.75f);
  EXPECT_TRUE(v.object.activeSelf());
  // This makes 1.25 s in all, one extra frame beyond the one that ends the delay of 1 s.
  Advance(v.engine, 0.5f);
  EXPECT_FALSE(v.object.activeSelf());
  EXPECT_FALSE(v.disappear->running());
  ExpectVec(v.object.node().localScale(), Vec3::one());
}

TEST(DisappearAfter, ShrinksThePivotOrItsOwnNodeOverTheShrinkTimeThenSwitchesOff) {
  for (bool withPivot : {false, true}) {
    Vanishing v;
    Entity& model = v.engine.CreateEntity("Model", &v.object.node());
    Node& shrinking = withPivot ? model.node() : v.object.node();
    v.Add(0.5f, true, 0.5f, false, withPivot ? &model.node() : nullptr);
    Advance(v.engine, 0.5f);  // the wait ends; the shrink begins at full size
    std::vector<float> scales;
    // The bound of 20 keeps a shrink that never ends from looping for ever; the size check after
    // the loop then fails.
    while (v.object.activeSelf() && scales.size() < 20) {
      scales.push_back(shrinking.localScale().x);
      EXPECT_TRUE(v.body.isKinematic()) << "while shrinking";
      EXPECT_FALSE(v.anim.enabled()) << "while shrinking";
      v.engine.Step(kFrame);
    }
    ASSERT_EQ(scales.size(), 4u) << "0.5 s of frames of 1/8 s";
    for (size_t i = 1; i < scales.size(); ++i) EXPECT_LT(scales[i], scales[i - 1]);
    // Left where the last step put it: slightly above zero, not restored.
    EXPECT_NEAR(shrinking.localScale().x, 0.25f, 1e-5f);
    // With a pivot only the pivot shrinks, and the object itself keeps its full scale.
    if (withPivot) ExpectVec(v.object.node().localScale(), Vec3::one());
    // The body was held and the animation stopped for the shrink alone; both are given back when
    // the object switches off.
    EXPECT_FALSE(v.body.isKinematic());
    EXPECT_TRUE(v.anim.enabled());
  }
}

TEST(DisappearAfter, AShrinkTimeOfZeroSwitchesOffRightAfterTheSetUp) {
  Vanishing v;
  v.Add(0.25f, true, 0.0f, false);
  Advance(v.engine, 0.25f);
  EXPECT_FALSE(v.object.activeSelf());
  // With no time to shrink over there is no step that changes the scale, and no division by the
  // zero time may reach it.
  ExpectVec(v.object.node().localScale(), Vec3::one());
  EXPECT_FALSE(v.body.isKinematic());
  EXPECT_TRUE(v.anim.enabled());
}

TEST(DisappearAfter, ARagdollFreesEveryBodyBelowWhileShrinking) {
  Vanishing v;
  v.Add(0.25f, true, 0.5f, true);
  // One frame past the wait of 0.25 s, so the shrink has begun. The child's body started out
  // kinematic and is now free, and the object's own body is not held as it is without a ragdoll.
  Advance(v.engine, 0.375f);
  ASSERT_TRUE(v.object.activeSelf());
  EXPECT_FALSE(v.childBody.isKinematic());
  EXPECT_FALSE(v.body.isKinematic());
  Advance(v.engine, 1.0f);
  EXPECT_FALSE(v.object.activeSelf());
  EXPECT_FALSE(v.body.isKinematic());
}

TEST(DisappearAfter, RunsAgainEachTimeItIsSwitchedOnEvenIfCutShort) {
  Vanishing v;
  v.Add(0.25f, true, 1.0f, false);
  // The delay takes 0.25 s, which leaves the object a quarter of the way through its one-second
  // shrink when it is switched off.
  Advance(v.engine, 0.5f);
  ASSERT_TRUE(v.disappear->running());
  ASSERT_TRUE(v.body.isKinematic());
  v.object.SetActive(false);  // taken back by its pool mid-shrink
  EXPECT_FALSE(v.disappear->running());
  EXPECT_FALSE(v.body.isKinematic());
  EXPECT_TRUE(v.anim.enabled());

  // The interrupted shrink left the scale reduced, and the component does not restore it, so the
  // test does this as a pool would.
  v.object.node().SetLocalScale(Vec3::one());
  v.object.SetActive(true);
  EXPECT_TRUE(v.disappear->running());
  Advance(v.engine, 2.0f);
  EXPECT_FALSE(v.object.activeSelf());

  v.disappear->Run(5.0f);  // a second Run while switched off starts nothing new
  v.object.SetActive(true);
  // The component's own delay and shrink take 0.25 + 1.0 = 1.25 s. Had the 5 s passed to Run been
  // kept, the object would still be on now.
  Advance(v.engine, 1.5f);
  EXPECT_FALSE(v.object.activeSelf()) << "switched on, it disappears after its own delay";
}

TEST(PopUpScript, AHiddenObjectIgnoresPlayAndPopsWhenAskedAgainLater) {
  Engine engine;
  Entity& badge = engine.CreateEntity("Badge");
  PopUpScript& pop = badge.Add<PopUpScript>();
  engine.Step(1.0f / 60.0f);
  badge.SetActive(false);
  LogCapture log;
  pop.Play();
  // The message after the stream operator is evaluated only when the check fails, so front() is
  // never called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  badge.SetActive(true);
  engine.Step(1.0f / 60.0f);
  ExpectVec(badge.node().localScale(), Vec3::one());
  pop.Play();
  // No frame is stepped after Play, so the pop's first change of scale must happen within the
  // call.
  EXPECT_GT(badge.node().localScale().x, 1.1f);
}
