// The pool of floating numbers: texts handed out in turn, shows that run along
// the pool's curves and end by themselves, sideways drift, following a node and
// facing the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Random.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "convoy/Car.h"
#include "convoy/Health.h"
#include "presentation/DamageIndicator.h"
#include "presentation/DamageIndicatorExample.h"
#include "presentation/DamageTextScript.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

namespace {

using Color = DamageIndicator::ColorType;
using Mode = InterfaceRoot::RenderMode;

// Frames of 1/8 s: curve times add up exactly.
constexpr float kFrame = 0.125f;
constexpr Rgba kRed{1.0f, 0.25f, 0.2f, 1.0f};
constexpr Rgba kGreen{0.3f, 0.9f, 0.4f, 1.0f};

// Fixture with one engine, one main camera and one text template shared by every pool a test
// makes. MakePool builds a pool from that template, and Label and LabelText reach the child that
// carries the visible number.
class Numbers : public ::testing::Test {
 protected:
  Engine engine;
  Camera* camera = nullptr;
  // Each text is a root with the script plus a child named "Label" that holds the rectangle and
  // the words. The name matters: Label and LabelText look the child up by it and dereference the
  // result unchecked. The root takes the place in the world while the child takes drift, rise and
  // scale, so the two can be checked apart.
  Template text{"Number", [](Entity& root) {
                  root.Add<DamageTextScript>();
                  Entity& label = root.engine().CreateEntity("Label", &root.node());
                  label.Add<UiRect>().SetSizeDelta({200, 60});
                  label.Add<TextLabel>();
                }};

  void SetUp() override {
    Entity& eye = engine.CreateEntity("Main Camera");
    // The eye stands above and behind the origin and is pitched down, so the direction from it to
    // a text has a real vertical part. The facing test relies on that to tell a level, upright
    // text from a rolled one.
    eye.node().SetPositionAndRotation({0, 15, -12}, Quat::Euler(40, 0, 0));
    camera = &eye.Add<Camera>();
    camera->isMain = true;
  }

  // A pool under an interface root drawn as asked, built by its first frame.
  DamageIndicator& MakePool(Mode mode, uint32_t count = 10, KeyCurve move = KeyCurve::Linear(0, 0, 1, 100),
                            KeyCurve scale = KeyCurve::Linear(0, 0.5f, 1, 1.5f), float speed = 1.0f) {
    Entity& root = engine.CreateEntity("Numbers");
    root.Add<InterfaceRoot>().renderMode = mode;
    root.Add<UiRect>().SetSizeDelta({0, 0});
    // A world root is shrunk to a fiftieth. The curves give heights such as 100 in the label's own
    // units, so with this scale a full rise is 100 x 0.02 = 2 world units.
    if (mode == Mode::World) root.node().SetLocalScale({0.02f, 0.02f, 0.02f});
    DamageIndicator& pool = root.Add<DamageIndicator>();
    // Count, prefab and curves have to be in place before the step at the end of this method,
    // because that first frame is what builds the texts.
    pool.count = count;
    pool.prefText = &text;
    pool.moveCurve = move;
    pool.scaleCurve = scale;
    pool.speed = speed;
    // Just three of the colours have an entry. The test for a colour without an entry depends on
    // Purple being absent here.
    pool.colors = {{"White", Color::White, Rgba::white()}, {"Red", Color::Red, kRed}, {"Green", Color::Green, kGreen}};
    // After this frame damageTexts is filled, so callers may index it straight away. The frame
    // also counts as elapsed engine time, but no show is running yet.
    engine.Step(kFrame);
    return pool;
  }
  // Both helpers need a text made from the fixture's template; a root without a "Label" child
  // would give a null dereference here.
  static Node& Label(const DamageTextScript& t) { return t.entity().FindChild("Label")->node(); }
  static const TextLabel& LabelText(const DamageTextScript& t) { return *t.entity().FindChild("Label")->Get<TextLabel>(); }
};

}  // namespace

TEST_F(Numbers, ThePoolIsMadeIdleUnderItsNodeAndTheEleventhShowTakesOverTheFirstText) {
  DamageIndicator& pool = MakePool(Mode::World);
  ASSERT_EQ(pool.damageTexts.size(), 10u);
  // An unused text is a switched-off child of the pool, with local scale 1 so that the pool's own
  // small scale applies to it once and not twice.
  for (const DamageTextScript* t : pool.damageTexts) {
    EXPECT_EQ(t->node().parent(), &pool.node());
    ExpectVec(t->node().localScale(), {1, 1, 1});  // it takes the pool's space
    EXPECT_FALSE(t->entity().activeSelf());
    EXPECT_TRUE(t->drawnInWorld());
  }
  // Ten shows on ten texts use each text exactly once. The x coordinate equals the show's number,
  // so a text handed out in the wrong order is found by its position.
  for (int i = 0; i < 10; ++i) pool.Show(Vec3{static_cast<float>(i), 0, 20}, "-5", Color::White);
  engine.Step(kFrame);
  engine.Step(kFrame);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const DamageTextScript& t = *pool.damageTexts[static_cast<size_t>(i)];
    EXPECT_TRUE(t.showing());
    ExpectVec(t.node().position(), {static_cast<float>(i), 0, 20});
  }
  const float scaleBefore = Label(*pool.damageTexts[0]).localScale().x;
  // The scale curve runs from 0.5 to 1.5 in one second. Two frames are 0.25 s, so the value is 0.5
  // + 0.25 x 1 = 0.75. It proves that the show has moved on before the next call restarts it.
  EXPECT_FLOAT_EQ(scaleBefore, 0.75f);  // two frames along the curve

  pool.Show(Vec3{-4, 1, 30}, "-12", Color::Red);
  // The index counts shows and does not wrap at the pool's size. The eleventh show lands on text
  // 0, since 10 modulo 10 is 0, and leaves the index at 11.
  EXPECT_EQ(pool.index, 11);
  const DamageTextScript& first = *pool.damageTexts[0];
  ExpectVec(first.node().position(), {-4, 1, 30});
  EXPECT_EQ(LabelText(first).text(), "-12");
  EXPECT_EQ(LabelText(first).color, kRed);
  // No frame has run since the eleventh show, so the start value must have been applied by Show
  // itself. Otherwise the reused text would be drawn once at its old size of 0.75.
  EXPECT_FLOAT_EQ(Label(first).localScale().x, 0.5f) << "restarted from the curves' start";
  EXPECT_EQ(LabelText(*pool.damageTexts[1]).text(), "-5") << "the others keep their shows";
}

TEST_F(Numbers, AShowEndsWhenTheLaterCurveEndsAtThePoolsSpeed) {
  struct Case {
    float moveEnd, scaleEnd, speed, lastsSeconds;
  };
  // The expected time is the later curve end divided by the speed: 1.0 / 2 = 0.5 whichever curve
  // is the longer, 0.25 / 0.5 = 0.5 when both end together, and 1.5 / 1 = 1.5. All are multiples
  // of 1/8 s, so the frame count is exact.
  const Case cases[] = {
      {1.0f, 0.5f, 2.0f, 0.5f},
      {0.5f, 1.0f, 2.0f, 0.5f},
      {0.25f, 0.25f, 0.5f, 0.5f},
      {0.5f, 1.5f, 1.0f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.moveEnd << ", " << c.scaleEnd << " at speed " << c.speed);
    DamageIndicator& pool = MakePool(Mode::World, 1, KeyCurve::Linear(0, 0, c.moveEnd, 50),
                                     KeyCurve::Linear(0, 1, c.scaleEnd, 0), c.speed);
    pool.Show(Vec3{0, 0, 5}, "-1", Color::White);
    const DamageTextScript& t = *pool.damageTexts[0];
    float shown = 0;
    // The text switches its own entity off at the end, and that ends the loop. The limit of 10 s
    // turns a show that never ends into a failed check instead of a hang.
    while (t.entity().activeSelf() && shown < 10) {
      engine.Step(kFrame);
      shown += kFrame;
    }
    EXPECT_FLOAT_EQ(shown, c.lastsSeconds);
    EXPECT_FALSE(t.showing());
    // The fixture's engine outlives the loop, so each pool is removed before the next case builds
    // its own.
    engine.DestroyImmediate(pool.entity());
  }
}

TEST_F(Numbers, TheDriftIsAWholeNumberFromMinusThirtyToTwentyNineKeptForTheWholeShow) {
  DamageIndicator& pool = MakePool(Mode::World, 1);
  const DamageTextScript& t = *pool.damageTexts[0];
  // A fixed seed makes the draws repeatable. With 60 possible values each one is expected about 50
  // times in 3000 shows, so both ends of the range can be demanded below.
  Random::Seed(11);
  float lowest = 0, highest = 0;
  for (int i = 0; i < 3000; ++i) {
    // The pool holds one text, so every show restarts the same one and draws a new drift for it.
    pool.Show(Vec3{0, 0, 0}, "-1", Color::White);
    const Vec3 d = t.drift();
    // The cast to int drops any fraction, so the two sides agree only for whole numbers.
    ASSERT_EQ(d.x, static_cast<float>(static_cast<int>(d.x)));
    ASSERT_GE(d.x, -30.0f);
    ASSERT_LE(d.x, 29.0f);
    ASSERT_EQ(d.y, 0.0f);
    ASSERT_EQ(d.z, 0.0f);
    lowest = std::min(lowest, d.x);
    highest = std::max(highest, d.x);
  }
  // The range is uneven: -30 is reached and +30 is not, as with a draw whose upper bound is
  // exclusive.
  EXPECT_EQ(lowest, -30.0f);
  EXPECT_EQ(highest, 29.0f);

  // Through one show the label sits at (drift, rise, 0) below the root.
  pool.Show(Vec3{2, 0, 9}, "-1", Color::White);
  // Read once, before the frames. Comparing each frame against this value shows that the drift is
  // drawn at the start of a show and not again while it runs.
  const float drift = t.drift().x;
  // The loop checks 0.125 to 0.875 s and stops short of 1 s, where both curves end and the text
  // switches itself off.
  for (float time = kFrame; time < 1.0f; time += kFrame) {
    engine.Step(kFrame);
    SCOPED_TRACE(time);
    ExpectVec(Label(t).localPosition(), {drift, pool.moveCurve.Evaluate(time), 0});
    ExpectVec(Label(t).localScale(), Vec3::one() * pool.scaleCurve.Evaluate(time));
    // Drift and rise belong to the label alone. The root has to stay at the shown point, because
    // it is also what following a node moves.
    ExpectVec(t.node().position(), {2, 0, 9});
  }
}

TEST_F(Numbers, AFollowedNodeCarriesTheRootUntilItsEntityIsDestroyed) {
  DamageIndicator& pool = MakePool(Mode::World);
  Entity& enemy = engine.CreateEntity("Enemy");
  enemy.node().SetPosition({1, 0, 20});
  pool.Show(enemy.node(), "-30", Color::White);
  const DamageTextScript& t = *pool.damageTexts[0];
  ExpectVec(t.node().position(), {1, 0, 20});
  for (int i = 1; i <= 3; ++i) {
    // The enemy goes to (0, 0, 22), (-1, 0, 24) and (-2, 0, 26). It moves before the step, so the
    // text must pick up the new place within the same frame.
    enemy.node().SetPosition({1.0f - static_cast<float>(i), 0, 20 + 2.0f * static_cast<float>(i)});
    engine.Step(kFrame);
    ExpectVec(t.node().position(), enemy.node().position());
    EXPECT_FLOAT_EQ(Label(t).localPosition().y, pool.moveCurve.Evaluate(kFrame * static_cast<float>(i)))
        << "the rise is added below the root";
  }
  // Copied as a value, because the enemy's node must not be read once its entity has been
  // destroyed.
  const Vec3 last = enemy.node().position();
  engine.Destroy(enemy);
  engine.Step(kFrame);
  ExpectVec(t.node().position(), last);
  // Four frames, or 0.5 s of the one-second show, have passed. Losing the followed node must not
  // cut the show short, and the root keeps the last place it had.
  EXPECT_TRUE(t.showing()) << "the show goes on where the enemy was";
  // Eight more frames bring the total to 1.5 s, well past the curves' end at 1 s.
  for (int i = 0; i < 8; ++i) engine.Step(kFrame);
  EXPECT_FALSE(t.showing());
  ExpectVec(t.node().position(), last);
}

TEST_F(Numbers, WorldTextsFaceAwayFromTheCameraAndScreenTextsKeepTheirRotation) {
  for (Mode mode : {Mode::World, Mode::ScreenOverlay}) {
    SCOPED_TRACE(mode == Mode::World ? "world" : "screen");
    DamageIndicator& pool = MakePool(mode);
    const DamageTextScript& t = *pool.damageTexts[0];
    EXPECT_EQ(t.drawnInWorld(), mode == Mode::World);
    // Taken before Show, so that a turn made by Show itself would be noticed for a screen text.
    const Quat before = t.node().rotation();
    pool.Show(Vec3{3, 0, 10}, "-2", Color::White);
    // The first pass runs before any frame has been stepped, so it checks that Show already turns
    // the text. The later passes check that it goes on turning while the camera moves. Three
    // frames are 0.375 s, so the show is still running throughout.
    for (int frame = 0; frame < 3; ++frame) {
      if (mode == Mode::World) {
        // Forward points from the camera to the text, not back at the camera. With this engine's
        // axes, that is the direction in which the words read from left to right; the opposite one
        // would mirror them.
        const Vec3 away = (t.node().position() - camera->node().position()).normalized();
        ExpectVec(t.node().forward(), away);
        EXPECT_NEAR(t.node().right().y, 0.0f, 1e-5f) << "level";
        EXPECT_GT(t.node().up().y, 0.0f) << "upright";
        // The camera's view: the text's right runs right and its up runs up on screen.
        const Vec3 origin = camera->WorldToScreenPoint(t.node().position());
        EXPECT_GT(camera->WorldToScreenPoint(t.node().position() + t.node().right()).x, origin.x);
        EXPECT_GT(camera->WorldToScreenPoint(t.node().position() + t.node().up()).y, origin.y);
      } else {
        // The dot product of a unit quaternion with itself is 1, so this holds while the rotation
        // is unchanged.
        EXPECT_FLOAT_EQ(Quat::Dot(t.node().rotation(), before), 1.0f);
      }
      camera->node().SetPosition(camera->node().position() + Vec3{2, 0, 1});  // it turns again next frame
      engine.Step(kFrame);
    }
    engine.DestroyImmediate(pool.entity());
  }
}

TEST_F(Numbers, AColourWithoutAnEntryIsWhiteAndAnEmptyPoolShowsNothingEachSaidOnce) {
  // Created before the first show, so that the capture covers every line the two pools write.
  LogCapture log;
  DamageIndicator& pool = MakePool(Mode::World);
  pool.Show(Vec3{}, "-3", Color::Purple);
  // The second call repeats the first on purpose: the colour must fall back to white again, while
  // the message may not be logged again. The check below looks at text 1, which this second call
  // used.
  pool.Show(Vec3{}, "-3", Color::Purple);
  EXPECT_EQ(LabelText(*pool.damageTexts[1]).color, Rgba::white());
  EXPECT_TRUE(pool.damageTexts[1]->showing());

  engine.DestroyImmediate(pool.entity());
  DamageIndicator& empty = engine.CreateEntity("Empty").Add<DamageIndicator>();
  // The count is set before the first frame, when the pool is built, so no text is ever made.
  empty.count = 0;
  empty.prefText = &text;
  engine.Step(kFrame);
  Entity& target = engine.CreateEntity("Target");
  // One show follows a node and one stands at a point, so both forms are tried on the empty pool.
  // They share a single message.
  empty.Show(target.node(), "-3", Color::White);
  empty.Show(Vec3{}, "-3", Color::White);
  EXPECT_TRUE(empty.damageTexts.empty());
  // A show that finds no text must leave the index alone; there is no pool size to take a
  // remainder by.
  EXPECT_EQ(empty.index, 0);
  size_t colourLines = 0, emptyLines = 0;
  for (const auto& line : log.lines()) {
    // The comparison gives a bool, which adds 1 for a matching line and 0 for any other.
    colourLines += line.text.find("no colour entry") != std::string::npos;
    emptyLines += line.text.find("holds no texts") != std::string::npos;
  }
  EXPECT_EQ(colourLines, 1u);
  EXPECT_EQ(emptyLines, 1u);
}

TEST_F(Numbers, TheExampleShowsTenEveryPeriodAtItsWorldOrScreenPlace) {
  struct Case {
    bool world;
    Mode mode;
    Rgba color;
  };
  // The flag and the root's mode go together: a world place with a world root in red, a screen
  // place with an overlay root in green. The colour is picked by the example, not by this test.
  for (const Case& c : {Case{true, Mode::World, kRed}, Case{false, Mode::ScreenOverlay, kGreen}}) {
    SCOPED_TRACE(c.world ? "world" : "screen");
    DamageIndicator& pool = MakePool(c.mode);
    Entity& demo = engine.CreateEntity("Demo");
    demo.node().SetPosition({1, 2, 12});
    // The example is not handed the pool. That the index moves shows that it reaches the pool by
    // itself.
    auto& example = demo.Add<DamageIndicatorExample>();
    example.seconds = 0.5f;
    example.world = c.world;
    // Three frames are 0.375 s, still short of the 0.5 s period. Nothing may be shown at the
    // start, only when a full period has passed.
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    EXPECT_EQ(pool.index, 0);
    engine.Step(kFrame);  // half a second
    ASSERT_EQ(pool.index, 1);
    const DamageTextScript& t = *pool.damageTexts[0];
    EXPECT_EQ(LabelText(t).text(), "10");
    EXPECT_EQ(LabelText(t).color, c.color);
    // For the overlay root the expected place is the demo's world point projected to the screen,
    // with the depth set to 0. The tolerance is wider than usual because the projection is
    // computed in floats.
    const Vec3 screen = camera->WorldToScreenPoint({1, 2, 12});
    ExpectVec(t.node().position(), c.world ? Vec3{1, 2, 12} : Vec3{screen.x, screen.y, 0}, 1e-3f);
    for (int i = 0; i < 4; ++i) engine.Step(kFrame);
    EXPECT_EQ(pool.index, 2) << "and again after the next half second";
    engine.DestroyImmediate(pool.entity());
    // The demo has to go as well as the pool. Left alive, it would go on showing numbers in the
    // pool of the next case and upset its index.
    engine.DestroyImmediate(demo);
  }
}

// What the game's hits and heals show: a car's hit in red and its heal in
// green following it, a plain health's hit in white where it stands.
TEST_F(Numbers, CarsAndHealthShowTheirHitsAndHealsWithTheirSignsAndColours) {
  DamageIndicator& pool = MakePool(Mode::World);
  Entity& carEntity = engine.CreateEntity("Car");
  carEntity.node().SetPosition({1, 0, 20});
  Vantor::CarSystem::Car& car = carEntity.Add<Vantor::CarSystem::Car>();
  // Both values are set, so the car goes from 100 to 93 and then to 98 and never reaches its
  // total.
  car.health = car.totalHealth = 100;
  Entity& crate = engine.CreateEntity("Crate");
  crate.node().SetPosition({-2, 0, 30});
  Vantor::HealthSystem::Health& health = crate.Add<Vantor::HealthSystem::Health>();
  health.InitializeHealth(50);
  // Gives the car and the health one frame to start before they are hit.
  engine.Step(kFrame);

  car.OnDamage(7);
  car.Heal(5);
  health.GetHit(3);
  struct Expected {
    const char* text;
    Rgba color;
    Vec3 root;
  };
  // Texts are handed out in call order, so entry i belongs to text i. The first two share the
  // car's place and differ in sign and colour.
  const Expected expected[] = {{"-7", kRed, {1, 0, 20}}, {"+5", kGreen, {1, 0, 20}}, {"-3", Rgba::white(), {-2, 0, 30}}};
  for (size_t i = 0; i < 3; ++i) {
    const DamageTextScript& t = *pool.damageTexts[i];
    EXPECT_TRUE(t.showing()) << i;
    EXPECT_EQ(LabelText(t).text(), expected[i].text);
    EXPECT_EQ(LabelText(t).color, expected[i].color) << expected[i].text;
    ExpectVec(t.node().position(), expected[i].root);
  }
  carEntity.node().SetPosition({3, 0, 25});
  engine.Step(kFrame);
  ExpectVec(pool.damageTexts[0]->node().position(), {3, 0, 25});  // the car's numbers follow it
  // The crate's number was shown at a point, so it stays there when the car moves.
  ExpectVec(pool.damageTexts[2]->node().position(), {-2, 0, 30});
}

// Merging: hits on one target in quick succession add into one number that
// grows; another sign, colour or target, or a pause longer than the merge
// time, starts a number of its own.
TEST_F(Numbers, QuickHitsOnOneTargetAddIntoOneNumberThatGrows) {
  DamageIndicator& pool = MakePool(Mode::World, 10, KeyCurve::Linear(0, 0, 1, 100), KeyCurve::Linear(0, 0.5f, 1, 1.5f));
  // These fields are set after the pool was built, so they have to be read when an amount is shown
  // and not when the texts are made.
  pool.mergeSeconds = 0.3f;
  pool.mergeDistance = 2.0f;
  pool.mergeRestart = 0.125f;
  pool.growPerMerge = 0.25f;
  pool.maxGrow = 1.5f;
  Entity& enemy = engine.CreateEntity("Enemy");
  enemy.node().SetPosition({1, 0, 20});
  Entity& other = engine.CreateEntity("Other");
  other.node().SetPosition({-1, 0, 20});

  const DamageTextScript& first = *pool.damageTexts[0];
  pool.ShowAmountHere(enemy.node(), '-', 10, Color::White);
  // Each new hit comes two frames, or 0.25 s, after the last one, just inside the merge time of
  // 0.3 s. The four hits span 0.75 s, so the time is measured from the latest hit and not from the
  // first.
  for (int i = 0; i < 3; ++i) {
    engine.Step(kFrame);
    engine.Step(kFrame);
    pool.ShowAmountHere(enemy.node(), '-', 10, Color::White);
  }
  EXPECT_EQ(pool.index, 1) << "one number for four hits";
  EXPECT_EQ(LabelText(first).text(), "-40");
  // The size goes 1, 1.25, 1.5, and the last step to 1.75 is cut to maxGrow.
  EXPECT_FLOAT_EQ(first.size(), 1.5f) << "1 + 3 x 0.25, held at the largest size";
  // The restart time gives 0.5 + 0.125 = 0.625 on the scale curve, so the label stands at 1.5 x
  // 0.625 = 0.9375. A merged number resumes there and not at 0, which would replay the start of
  // the show.
  EXPECT_FLOAT_EQ(Label(first).localScale().x, 1.5f * pool.scaleCurve.Evaluate(0.125f))
      << "back to the restart time on the curves";
  // The size multiplies the scale only; the rise stays at the plain curve value of 12.5.
  EXPECT_FLOAT_EQ(Label(first).localPosition().y, pool.moveCurve.Evaluate(0.125f));

  struct Case {
    const char* name;
    Node* target;  // none: a show at the point
    Vec3 point;
    char sign;
    Color color;
  };
  // Each entry differs from the running "-40" in one respect. No frame passes between these calls,
  // so time cannot be what keeps them apart.
  const Case apart[] = {
      {"a heal", &enemy.node(), {}, '+', Color::White},
      {"another colour", &enemy.node(), {}, '-', Color::Red},
      {"another target", &other.node(), {}, '-', Color::White},
      {"a point where nothing shows", nullptr, {5, 0, 5}, '-', Color::White},
  };
  for (const Case& c : apart) {
    const int32_t before = pool.index;
    if (c.target != nullptr)
      pool.ShowAmountHere(*c.target, c.sign, 5, c.color);
    else
      pool.ShowAmountHere(c.point, c.sign, 5, c.color);
    // A call that merges leaves the index alone and a call that takes a text raises it by one, so
    // the index tells the two outcomes apart.
    EXPECT_EQ(pool.index, before + 1) << c.name;
  }
  EXPECT_EQ(LabelText(first).text(), "-40");

  // A hit at a point near the number there adds into it, and the number moves there.
  const DamageTextScript& atPoint = *pool.damageTexts[4];
  // The distance from (5, 0, 5) is the root of 1 + 0.25, about 1.12, which is under the merge
  // distance of 2. The amounts add to 5 + 7 = 12.
  pool.ShowAmountHere(Vec3{6, 0, 5.5f}, '-', 7, Color::White);
  EXPECT_EQ(pool.index, 5);
  EXPECT_EQ(LabelText(atPoint).text(), "-12");
  ExpectVec(atPoint.node().position(), {6, 0, 5.5f});
  // This point is 3 away from (6, 0, 5.5), where the number stands after the merge.
  pool.ShowAmountHere(Vec3{9, 0, 5.5f}, '-', 7, Color::White);
  EXPECT_EQ(pool.index, 6) << "beyond the merge distance";

  // After a pause longer than the merge time the next hit is a number of its own.
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  // Three frames are 0.375 s, longer than the merge time. The first number was put back to 0.125 s
  // on its curves and is now at 0.5 s of 1 s, so it is still showing and only the pause can
  // prevent the merge.
  ASSERT_TRUE(first.showing());
  pool.ShowAmountHere(enemy.node(), '-', 10, Color::White);
  EXPECT_EQ(pool.index, 7);
  EXPECT_EQ(LabelText(first).text(), "-40");
  EXPECT_EQ(LabelText(*pool.damageTexts[6]).text(), "-10");
  // A number of its own starts at size 1; the growth belongs to the number and not to the target.
  EXPECT_FLOAT_EQ(pool.damageTexts[6]->size(), 1.0f);
}

// The pool is the cap on numbers on screen: with more targets hit than texts,
// the oldest number is taken over, and a number taken over no longer adds up
// the hits of its old target. Without a merge time every hit is a number.
TEST_F(Numbers, ThePoolCapsTheNumbersOnScreenAndTheOldestIsTakenOver) {
  DamageIndicator& pool = MakePool(Mode::World, 3);
  // The merge time is longer than the whole test, so a hit that starts a new number below does so
  // because its old number was taken over and not because time ran out.
  pool.mergeSeconds = 1.0f;
  std::vector<Entity*> targets;
  for (int i = 0; i < 4; ++i) {
    targets.push_back(&engine.CreateEntity("Target"));
    targets.back()->node().SetPosition({static_cast<float>(i), 0, 20});
  }
  for (int i = 0; i < 4; ++i) {
    // The amounts 1 to 4 mark which target a number belongs to. The fourth call finds the index at
    // 3, and 3 modulo 3 gives text 0, whose show is only 0.375 s old.
    pool.ShowAmountHere(targets[static_cast<size_t>(i)]->node(), '-', i + 1, Color::White);
    engine.Step(kFrame);
  }
  int showing = 0;
  for (const DamageTextScript* t : pool.damageTexts) showing += t->showing();
  EXPECT_EQ(showing, 3);
  EXPECT_EQ(LabelText(*pool.damageTexts[0]).text(), "-4") << "the first and oldest text went to the fourth target";
  EXPECT_EQ(pool.damageTexts[0]->following(), &targets[3]->node());
  // The first target's hit is only 0.5 s old, yet text 0 now follows the fourth target. A merge
  // here would turn "-4" into "-13"; instead the next text in turn, number 1, is taken.
  pool.ShowAmountHere(targets[0]->node(), '-', 9, Color::White);
  EXPECT_EQ(LabelText(*pool.damageTexts[0]).text(), "-4");
  EXPECT_EQ(LabelText(*pool.damageTexts[1]).text(), "-9") << "the first target's hits start a number again";

  // Zero switches merging off altogether: even hits in the same frame on the same target, with
  // equal sign and colour, take a text each.
  pool.mergeSeconds = 0.0f;
  const int32_t before = pool.index;
  for (int i = 0; i < 3; ++i) pool.ShowAmountHere(targets[3]->node(), '-', 1, Color::White);
  EXPECT_EQ(pool.index, before + 3);
}
