/*
 * Exercises a particle emitter by stepping an engine in fixed 0.02 s frames and reading back its
 * particles, play state and cycle time. MakeEmitter configures each emitter before it wakes and
 * turns off everything that would emit by itself, so a test sees only what its setup asks for.
 * Particles then come from Play, which runs bursts and a rate over a cycle, or from Emit, which
 * adds them directly. Expected counts follow from the number of frames, the rate and the
 * lifetimes.
 */
#include "platform/effects/Emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Quat.h"

namespace {

// At this step 50 frames make one second, and a rate of 50 per second gives one particle per
// frame.
constexpr float kStep = 0.02f;

// Builds an entity with an emitter set up before it wakes, as a template would.
Emitter& MakeEmitter(Engine& engine, const std::function<void(Emitter&)>& setup, Node* parent = nullptr) {
  // Waking is held back until EndBuild, so the emitter's Awake already sees the values from setup.
  engine.BeginBuild();
  Entity& e = engine.CreateEntity("fx", parent);
  Emitter& emitter = e.Add<Emitter>();
  // A quiet baseline: no automatic start, no speed, no rate and a fixed seed. It is set before
  // setup runs, so a test can override any of it.
  emitter.playOnAwake = false;
  emitter.speedMin = emitter.speedMax = 0.0f;
  emitter.ratePerSecond = 0.0f;
  emitter.randomSeed = 7;
  setup(emitter);
  engine.EndBuild();
  return emitter;
}

void Steps(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(kStep);
}

}  // namespace

TEST(Emitter, PlayRestartsAOneShotButLeavesAPlayingLoopAlone) {
  struct Case {
    const char* name;
    bool looping;
    bool stopFirst;
    int particlesAfter;  // a restart fires the burst at 0 again
    float timeAfter;
  };
  // Play comes after 11 frames, 0.22 s into the cycle. A restart makes the next frame end at 0.02
  // s with a second burst: 5 living and 5 new make 10. A loop left alone goes on to 0.24 s and
  // keeps its 5.
  const Case cases[] = {
      {"one-shot playing: restarts", false, false, 10, 0.02f},
      {"looping playing: left alone", true, false, 5, 0.24f},
      {"looping stopped: starts again", true, true, 10, 0.02f},
      {"one-shot stopped: starts again", false, true, 10, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Emitter& e = MakeEmitter(engine, [&](Emitter& m) {
      m.looping = c.looping;
      m.durationSeconds = 2.0f;
      m.bursts = {{0.0f, 5}};
      // Long enough that none die during the test, so the count shows how often the burst fired.
      m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 10.0f;
    });
    e.Play();
    Steps(engine, 11);
    ASSERT_EQ(e.particleCount(), 5);
    if (c.stopFirst) e.Stop();
    e.Play();
    EXPECT_TRUE(e.isPlaying());
    Steps(engine, 1);
    EXPECT_EQ(e.particleCount(), c.particlesAfter);
    EXPECT_NEAR(e.time(), c.timeAfter, 1e-4f);
  }
}

TEST(Emitter, StopEndsEmissionWithOrWithoutChildrenWhileLiveParticlesFinish) {
  struct Case {
    bool withChildren;
    bool childStillEmitting;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.withChildren ? "with children" : "without children");
    Engine engine;
    auto flame = [](Emitter& m) {
      m.ratePerSecond = 50.0f;
      m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 0.5f;
    };
    Emitter& parent = MakeEmitter(engine, flame);
    Entity& middle = engine.CreateEntity("nozzle", &parent.node());
    Emitter& child = MakeEmitter(engine, flame, &middle.node());  // a grandchild, below an entity without one
    parent.Play(true);
    EXPECT_TRUE(child.isPlaying());
    Steps(engine, 10);
    int alive = parent.particleCount();
    // Ten frames at one particle per frame give about ten; the bound only makes sure that there is
    // something to watch dying.
    ASSERT_GT(alive, 5);

    parent.Stop(c.withChildren);
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_FALSE(parent.isEmitting());
    EXPECT_EQ(child.isEmitting(), c.childStillEmitting);
    // The oldest particles are at most 0.3 s old after these frames, short of their 0.5 s.
    Steps(engine, 5);
    EXPECT_EQ(parent.particleCount(), alive);  // nobody born, nobody old enough to die yet
    Steps(engine, 30);                         // 0.7 s after the stop: all have lived their 0.5 s
    EXPECT_EQ(parent.particleCount(), 0);
    EXPECT_EQ(child.particleCount() > 0, c.childStillEmitting);
  }
}

TEST(Emitter, StopAndClearEmptiesTheWholeTreeAtOnce) {
  Engine engine;
  auto smoke = [](Emitter& m) {
    m.ratePerSecond = 50.0f;
    m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 5.0f;
  };
  Emitter& parent = MakeEmitter(engine, smoke);
  Emitter& child = MakeEmitter(engine, smoke, &parent.node());
  parent.Play();
  Steps(engine, 5);
  ASSERT_GT(child.particleCount(), 0);
  // Checked without a Step in between: clearing must take effect within the call and reach the
  // child as well.
  parent.Stop(true, Emitter::StopMode::StopEmittingAndClear);
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_FALSE(child.isPlaying());
}

TEST(Emitter, AOneShotPlaysUntilItsLastParticleDies) {
  Engine engine;
  Emitter& e = MakeEmitter(engine, [](Emitter& m) {
    m.looping = false;
    m.durationSeconds = 0.2f;
    m.bursts = {{0.0f, 3}};
    m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 0.5f;
  });
  e.Play();
  Steps(engine, 15);  // 0.3 s: past the cycle, particles 0.28 s old
  // Emission ends with the 0.2 s cycle, but the emitter counts as playing until its last particle
  // is gone.
  EXPECT_FALSE(e.isEmitting());
  EXPECT_TRUE(e.isPlaying());
  EXPECT_EQ(e.particleCount(), 3);
  Steps(engine, 20);  // 0.7 s
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_FALSE(e.isPlaying());
}

TEST(Emitter, LoopingCyclesFireTheirBurstsAndTheRateAddsUp) {
  Engine engine;
  // Neither setup touches looping, so both emitters rely on it being on by default.
  Emitter& bursts = MakeEmitter(engine, [](Emitter& m) {
    m.durationSeconds = 1.0f;
    m.bursts = {{0.0f, 3}, {0.5f, 1}};
    m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 10.0f;
  });
  Emitter& rate = MakeEmitter(engine, [](Emitter& m) {
    m.ratePerSecond = 10.0f;
    m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 10.0f;
  });
  bursts.Play();
  rate.Play();
  Steps(engine, 115);  // 2.3 s: cycles starting at 0, 1 and 2; the 0.5 s burst twice
  // Three particles at 0, 1 and 2 s, and one each at 0.5 and 1.5 s, make 11. The rate gives 10 x
  // 2.3 = 23, with one allowed for rounding at a frame edge.
  EXPECT_EQ(bursts.particleCount(), 3 * 3 + 2);
  EXPECT_NEAR(rate.particleCount(), 23, 1);
}

TEST(Emitter, AFullBufferDropsNewParticlesAndNeverGrows) {
  Engine engine;
  Emitter& e = MakeEmitter(engine, [](Emitter& m) {
    m.maxParticles = 10;
    m.durationSeconds = 1.0f;
    m.bursts = {{0.0f, 25}};
    m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 0.1f;
  });
  // Taken before the first particle is born and compared at the end: the same address after
  // overflow, emptying and refilling means that the buffer was never reallocated.
  const Emitter::Particle* storage = e.particles().data();
  e.Play();
  Steps(engine, 1);
  EXPECT_EQ(e.particleCount(), 10);
  e.Emit(5);
  EXPECT_EQ(e.particleCount(), 10);
  Steps(engine, 10);  // all have died
  EXPECT_EQ(e.particleCount(), 0);
  // 51 frames in all reach 1.02 s, just past the start of the second cycle, so the new burst is
  // still younger than its 0.1 s lifetime.
  Steps(engine, 40);  // the second cycle's burst fills it again
  EXPECT_EQ(e.particleCount(), 10);
  EXPECT_EQ(e.capacity(), 10);
  EXPECT_EQ(e.particles().data(), storage);
}

TEST(Emitter, SetUpRightAfterAddOnALiveEntityCountsFromItsFirstFrame) {
  auto firstX = [](uint32_t seed) {
    Engine engine;
    Emitter& e = engine.CreateEntity("smoke").Add<Emitter>();  // wakes at once, with the defaults
    e.maxParticles = 7;
    e.randomSeed = seed;
    e.shape = Emitter::Shape::Sphere;
    // One frame would give 20 particles, more than the 7 allowed, so a full buffer shows that the
    // limit set after waking is the one in use.
    e.ratePerSecond = 1000.0f;
    engine.Step(kStep);
    EXPECT_EQ(e.capacity(), 7);
    EXPECT_EQ(e.particleCount(), 7);
    return e.particles()[0].position.x;
  };
  // The sphere shape makes the birth position random. Equal seeds must repeat it and different
  // ones change it, which proves that a seed set after waking still counts.
  EXPECT_EQ(firstX(5), firstX(5));
  EXPECT_NE(firstX(5), firstX(6));
}

TEST(Emitter, ShapesPlaceAndAimParticlesInWorldSpace) {
  struct Case {
    Emitter::Shape shape;
    const char* name;
  };
  const Vec3 origin(1.0f, 2.0f, 3.0f);
  const Vec3 forward = Vec3::right();  // turned a quarter to the right
  for (const Case& c : {Case{Emitter::Shape::Point, "point"}, Case{Emitter::Shape::Sphere, "sphere"},
                        Case{Emitter::Shape::Cone, "cone"}}) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Emitter& e = MakeEmitter(engine, [&](Emitter& m) {
      m.maxParticles = 200;
      m.shape = c.shape;
      m.radius = 2.0f;
      m.coneAngleDegrees = 30.0f;
      m.speedMin = m.speedMax = 1.0f;
      m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 10.0f;
    });
    e.node().SetPositionAndRotation(origin, Quat::Euler(0.0f, 90.0f, 0.0f));
    e.Emit(200);
    // Step moves the particles in place, so their birth positions are copied first. Matching them
    // by index afterwards works because none die within the frame.
    std::vector<Vec3> born(e.particles().size());
    for (size_t i = 0; i < born.size(); ++i) born[i] = e.particles()[i].position;
    Steps(engine, 1);
    ASSERT_EQ(e.particleCount(), 200);
    // Counts particles moving against forward. Evenly spread directions would give about 100 of
    // 200, so the bound of 50 leaves wide room for chance, while a 30 degree cone must give none.
    int backward = 0;
    for (size_t i = 0; i < born.size(); ++i) {
      Vec3 offset = born[i] - origin;
      Vec3 step = e.particles()[i].position - born[i];
      // At speed 1 a particle covers 0.02 in one frame, whatever its direction.
      ASSERT_NEAR(step.magnitude(), kStep * 1.0f, 1e-5f);
      backward += Vec3::Dot(step, forward) < 0.0f;
      switch (c.shape) {
        case Emitter::Shape::Point:
          EXPECT_LT(offset.magnitude(), 1e-5f);
          break;
        case Emitter::Shape::Sphere:
          EXPECT_LE(offset.magnitude(), 2.0f + 1e-4f);
          EXPECT_LT(Vec3::Cross(offset.normalized(), step.normalized()).magnitude(), 1e-3f);  // outward
          break;
        case Emitter::Shape::Cone:
          EXPECT_LE(offset.magnitude(), 2.0f + 1e-4f);
          // No component along forward means that the particle was born in the plane through the
          // origin that faces forward.
          EXPECT_NEAR(Vec3::Dot(offset, forward), 0.0f, 1e-4f);  // on the base disc
          EXPECT_LE(Vec3::Angle(step, forward), 30.0f + 0.05f);
          break;
      }
    }
    // Every direction for a point or a ball; only forward for the cone.
    if (c.shape == Emitter::Shape::Cone)
      EXPECT_EQ(backward, 0);
    else
      EXPECT_GT(backward, 50);
  }
}

TEST(Emitter, LiveParticlesStayInTheWorldWhenTheEmitterMovesAndGravityPulls) {
  Engine engine;
  Emitter& e = MakeEmitter(engine, [](Emitter& m) {
    m.shape = Emitter::Shape::Point;
    m.gravityModifier = 1.0f;
    m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 10.0f;
  });
  // Born at the origin before the emitter moves to x = 10, so x must stay 0 if particles live in
  // world space.
  e.Emit(3);
  e.node().SetPosition({10.0f, 0.0f, 0.0f});
  Steps(engine, 50);
  // Semi-implicit steps: the fall after n steps is g·dt²·n(n+1)/2.
  const float fall = 9.81f * kStep * kStep * 50.0f * 51.0f / 2.0f;
  // With 50 steps the fall is 9.81 x 0.0004 x 1275, about 5.003. The continuous formula gives
  // 4.905 for one second, well outside the tolerance, so the order of updating speed before
  // position matters here.
  for (const Emitter::Particle& p : e.particles()) {
    EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.position.y, -fall, 1e-3f);
  }
}

TEST(Emitter, SizeAndColourFollowTheLifeCurves) {
  Engine engine;
  Emitter& e = MakeEmitter(engine, [](Emitter& m) {
    m.lifetimeMinSeconds = m.lifetimeMaxSeconds = 1.0f;
    m.sizeMin = m.sizeMax = 2.0f;
    m.sizeOverLife = KeyCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    m.startColour = Rgba(1.0f, 1.0f, 0.5f, 1.0f);
    m.colourOverLife = {{1.0f, Rgba(1.0f, 0.0f, 0.0f, 0.0f)}, {0.0f, Rgba::white()}};  // out of order on purpose
  });
  e.Emit(1);
  ASSERT_EQ(e.particleCount(), 1);
  EXPECT_FLOAT_EQ(e.particles()[0].size, 2.0f);
  EXPECT_EQ(e.particles()[0].colour, Rgba(1.0f, 1.0f, 0.5f, 1.0f));
  // After 0.5 s of a 1 s life the size is 2 x 0.5 = 1. The life colour is halfway between white
  // and transparent red, (1, 0.5, 0.5, 0.5), and multiplies the start colour, so blue becomes 0.5
  // x 0.5 = 0.25.
  Steps(engine, 25);  // half its life
  const Emitter::Particle& p = e.particles()[0];
  EXPECT_NEAR(p.size, 1.0f, 1e-3f);
  EXPECT_NEAR(p.colour.g, 0.5f, 1e-3f);
  EXPECT_NEAR(p.colour.b, 0.25f, 1e-3f);
  EXPECT_NEAR(p.colour.a, 0.5f, 1e-3f);
}

TEST(Emitter, TheSameSeedReplaysTheSameParticles) {
  auto run = [](uint32_t seed) {
    Engine engine;
    Emitter& e = MakeEmitter(engine, [&](Emitter& m) {
      m.shape = Emitter::Shape::Sphere;
      m.ratePerSecond = 100.0f;
      m.speedMin = 1.0f;
      m.speedMax = 3.0f;
      m.lifetimeMinSeconds = 0.1f;
      m.lifetimeMaxSeconds = 0.4f;
      m.randomSeed = seed;
    });
    e.Play();
    // 0.6 s is longer than the longest lifetime, so the replay also covers particles dying and
    // others being born after them.
    Steps(engine, 30);
    std::vector<float> xs;
    for (const Emitter::Particle& p : e.particles()) xs.push_back(p.position.x);
    return xs;
  };
  EXPECT_EQ(run(11), run(11));
  EXPECT_NE(run(11), run(12));
}

TEST(Emitter, HidingTheEntityStopsAndClearsItAndShowingItPlaysOnAwakeAgain) {
  Engine engine;
  Emitter& e = MakeEmitter(engine, [](Emitter& m) {
    // Overrides the helper's false, so the emitter starts as soon as it wakes, with no call to
    // Play.
    m.playOnAwake = true;
    m.ratePerSecond = 50.0f;
  });
  EXPECT_TRUE(e.isPlaying());
  Steps(engine, 5);
  ASSERT_GT(e.particleCount(), 0);
  e.entity().SetActive(false);
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_FALSE(e.isPlaying());
  // No particles may appear while the entity is hidden, even though time goes on.
  Steps(engine, 5);
  EXPECT_EQ(e.particleCount(), 0);
  e.entity().SetActive(true);
  EXPECT_TRUE(e.isPlaying());
}
