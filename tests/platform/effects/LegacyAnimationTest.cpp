/*
 * Checks a clip player that moves child nodes along keyed curves as game time passes. Each test
 * builds a Rig, adds clips made by Move, calls Play and steps the engine, then reads the hand's
 * position. The first frame after Play samples the clip at time 0, so n frames reach (n - 1) x
 * 0.02 s; the frame counts of 11 and 26 used below follow from that. Missing clips and missing
 * targets are expected to be logged while whatever can still play goes on.
 */
#include "platform/effects/LegacyAnimation.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/LogCapture.h"

namespace {

constexpr float kStep = 0.02f;

// The tutorial hand: a player on "Tutorial" whose clips move its child "Hand".
struct Rig {
  Engine engine;
  Entity* root = nullptr;
  Entity* hand = nullptr;
  Entity* finger = nullptr;
  LegacyAnimation* player = nullptr;

  Rig() {
    root = &engine.CreateEntity("Tutorial");
    hand = &engine.CreateEntity("Hand", &root->node());
    finger = &engine.CreateEntity("Finger", &hand->node());
    // No clip here keys y, so this value must survive while x is animated.
    hand->node().SetLocalPosition({0.0f, 7.0f, 0.0f});
    player = &root->Add<LegacyAnimation>();
  }
  // x of "Hand" from 0 to 10 over 1 s; "Hand/Finger" turns 0..90 degrees about y.
  static LegacyAnimation::Clip Move(const char* name, LegacyAnimation::WrapMode wrap) {
    LegacyAnimation::Clip clip;
    clip.name = name;
    clip.wrap = wrap;
    LegacyAnimation::Track hand;
    hand.path = "Hand";
    // Index 0 is x. The other axes get no keys and are left to the node.
    hand.position[0] = KeyCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    LegacyAnimation::Track finger;
    // Paths start below the player's own node, so a grandchild is reached through its parent's
    // name.
    finger.path = "Hand/Finger";
    finger.eulerAngles[1] = KeyCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f);
    clip.tracks = {hand, finger};
    return clip;
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kStep);
  }
  float handX() const { return hand->node().localPosition().x; }
};

}  // namespace

TEST(LegacyAnimation, AClipMovesChildNodesByGameTimeUnderItsWrapMode) {
  using W = LegacyAnimation::WrapMode;
  struct Case {
    W wrap;
    const char* name;
    float xAtOneAndAHalf;
    bool playingAfter;
  };
  // At 1.5 s the loop is halfway through its second pass and ping-pong halfway back, so both read
  // 5. Once and clamp forever both hold the end value 10 and differ only in whether they still
  // count as playing.
  const Case cases[] = {
      {W::Once, "once", 10.0f, false},
      {W::Loop, "loop", 5.0f, true},
      {W::PingPong, "ping-pong", 5.0f, true},
      {W::ClampForever, "clamp forever", 10.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.player->AddClip(Rig::Move("move", c.wrap));
    ASSERT_TRUE(rig.player->Play("move"));
    rig.Steps(1);  // sampled at 0 in the frame it starts
    EXPECT_NEAR(rig.handX(), 0.0f, 1e-4f);
    EXPECT_NEAR(rig.hand->node().localPosition().y, 7.0f, 1e-6f);  // unkeyed: the node's own value
    rig.Steps(25);                                                  // 0.5 s
    EXPECT_NEAR(rig.handX(), 5.0f, 1e-3f);
    EXPECT_NEAR(rig.finger->node().localEulerAngles().y, 45.0f, 1e-2f);
    rig.Steps(50);  // 1.5 s
    EXPECT_NEAR(rig.handX(), c.xAtOneAndAHalf, 1e-3f);
    EXPECT_EQ(rig.player->isPlaying(), c.playingAfter);
  }
}

TEST(LegacyAnimation, PlayingTheClipThatPlaysGoesOnAndAnotherSwitches) {
  Rig rig;
  rig.player->AddClip(Rig::Move("addButton", LegacyAnimation::WrapMode::Loop));
  LegacyAnimation::Clip back = Rig::Move("merge", LegacyAnimation::WrapMode::Loop);
  // Track 0 moves the hand. The range from -2 to -4 does not overlap 0 to 10, so x alone tells
  // which clip is playing.
  back.tracks[0].position[0] = KeyCurve::Linear(0.0f, -2.0f, 1.0f, -4.0f);
  rig.player->AddClip(back);

  rig.player->Play("addButton");
  // 26 frames reach 0.5 s and x = 5. If asking again restarted the clip, x would stay at 0.
  for (int i = 0; i < 26; ++i) {
    rig.player->Play("addButton");  // the tutorial asks every frame
    rig.Steps(1);
  }
  EXPECT_NEAR(rig.handX(), 5.0f, 1e-3f);

  LogCapture log;
  EXPECT_FALSE(rig.player->Play("play"));  // no such clip: logged, the current one goes on
  EXPECT_TRUE(log.Contains("'play'"));
  EXPECT_TRUE(rig.player->IsPlaying("addButton"));

  rig.player->Play("merge");
  rig.Steps(1);
  EXPECT_NEAR(rig.handX(), -2.0f, 1e-4f);
  EXPECT_EQ(rig.player->currentClipName(), "merge");
}

TEST(LegacyAnimation, AMissingTargetIsLoggedAndTheOtherTracksStillMove) {
  Rig rig;
  LegacyAnimation::Clip clip = Rig::Move("move", LegacyAnimation::WrapMode::Once);
  // The rig has no such node, so the finger's track finds no target while the hand's track stays
  // valid.
  clip.tracks[1].path = "Hand/Thumb";
  rig.player->AddClip(clip);
  LogCapture log;
  rig.player->Play("move");
  // Checked before any Step: the missing target is reported by the time Play returns.
  EXPECT_TRUE(log.Contains("Hand/Thumb"));
  rig.Steps(26);
  EXPECT_NEAR(rig.handX(), 5.0f, 1e-3f);
}

TEST(LegacyAnimation, ADisabledPlayerHoldsAndPlayAutomaticallyStartsTheDefaultClip) {
  Rig rig;
  rig.player->AddClip(Rig::Move("idle", LegacyAnimation::WrapMode::Loop));
  rig.player->Play();
  rig.Steps(11);  // 0.2 s
  // The clip stands at 0.2 s, x = 2. The 20 disabled frames must not count, so five more frames
  // after enabling give 0.3 s and x = 3, with neither a restart nor a jump ahead.
  rig.player->SetEnabled(false);
  rig.Steps(20);
  EXPECT_NEAR(rig.handX(), 2.0f, 1e-3f);
  rig.player->SetEnabled(true);
  rig.Steps(5);
  EXPECT_NEAR(rig.handX(), 3.0f, 1e-3f);

  // A player on an entity shown later starts its default clip by itself.
  Engine& engine = rig.engine;
  // Deferring the wake lets the entity be hidden first, so nothing can start before it is shown.
  engine.BeginBuild();
  Entity& badge = engine.CreateEntity("Badge");
  LegacyAnimation& pop = badge.Add<LegacyAnimation>();
  pop.AddClip(Rig::Move("first", LegacyAnimation::WrapMode::Once));
  pop.AddClip(Rig::Move("second", LegacyAnimation::WrapMode::Once));
  // Names the second clip, so that simply starting the first one added would fail. The badge has
  // no "Hand" below it; only the play state matters here.
  pop.defaultClip = "second";
  badge.SetActive(false);
  engine.EndBuild();
  EXPECT_FALSE(pop.isPlaying());
  badge.SetActive(true);
  EXPECT_TRUE(pop.IsPlaying("second"));
}
