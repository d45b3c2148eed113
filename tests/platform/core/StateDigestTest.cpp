/*
 * Checks a running hash of game state that is meant to be equal for equal states and to change
 * with any difference that matters. The first test feeds single values into fresh digests and
 * compares them in pairs. The second lets AddParts walk an engine's entities and call AddTo on the
 * parts it finds there, then changes one thing at a time and compares with the starting digest.
 * The order of additions counts, and positions are taken in whole millimetres.
 */
#include "platform/core/StateDigest.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"

namespace {

// A game object's share of the digest, as a car will add its type, health and place.
class Marker : public Behaviour, public StateDigest::Part {
 public:
  int type = 0;
  void AddTo(StateDigest& digest) const override {
    digest.AddInt(type);
    digest.AddPosition(entity().node().position());
  }
};

// Starts from a fresh digest each time, so two results differ only through what the callback
// added.
uint64_t Of(const std::function<void(StateDigest&)>& add) {
  StateDigest d;
  add(d);
  return d.value();
}

}  // namespace

TEST(StateDigest, ValuesThatDifferGiveDifferentDigestsAndSubMillimetreNoiseDoesNot) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(StateDigest&)> a, b;
    bool same;
  };
  // The lengths are scaled to millimetres and rounded: 1.2341 and 1.2344 both give 1234, while
  // 1.234 and 1.235 give 1234 and 1235. The split texts both join to "abc", so the boundary
  // between texts has to count too. The high-bits row sets bit 40 alone, which a digest of the low
  // 32 bits would take for 0.
  const Case cases[] = {
      {"0.1 mm apart", [](StateDigest& d) { d.AddMillimetres(1.2341f); }, [](StateDigest& d) { d.AddMillimetres(1.2344f); },
       true},
      {"1 mm apart", [](StateDigest& d) { d.AddMillimetres(1.234f); }, [](StateDigest& d) { d.AddMillimetres(1.235f); },
       false},
      {"a sign", [](StateDigest& d) { d.AddMillimetres(0.5f); }, [](StateDigest& d) { d.AddMillimetres(-0.5f); }, false},
      {"the infinities", [](StateDigest& d) { d.AddMillimetres(kInf); }, [](StateDigest& d) { d.AddMillimetres(-kInf); },
       false},
      {"NaN and the lowest", [](StateDigest& d) { d.AddMillimetres(kNaN); },
       [](StateDigest& d) { d.AddMillimetres(-kInf); }, false},
      {"texts split elsewhere", [](StateDigest& d) { d.AddText("ab"), d.AddText("c"); },
       [](StateDigest& d) { d.AddText("a"), d.AddText("bc"); }, false},
      {"the order", [](StateDigest& d) { d.AddInt(1), d.AddInt(2); }, [](StateDigest& d) { d.AddInt(2), d.AddInt(1); },
       false},
      {"high bits", [](StateDigest& d) { d.AddInt(int64_t{1} << 40); }, [](StateDigest& d) { d.AddInt(0); }, false},
      {"a value against nothing", [](StateDigest& d) { d.AddInt(0); }, [](StateDigest&) {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(c.a) == Of(c.b), c.same) << c.name;
  // The same input gives the same digest on every machine: FNV-1a of eight zero bytes.
  EXPECT_EQ(StateDigest::Hex(Of([](StateDigest& d) { d.AddInt(0); })), "a8c7f832281a39c5");
}

TEST(StateDigest, EveryPartOnAnActiveEntityAddsItselfInEntityOrder) {
  Engine engine;
  Entity& a = engine.CreateEntity("A");
  Marker& ma = a.Add<Marker>();
  Entity& b = engine.CreateEntity("B");
  Marker& mb = b.Add<Marker>();
  ma.type = 1;
  mb.type = 2;
  b.node().SetPosition({0.0f, 0.0f, 3.0f});
  auto digest = [&] {
    StateDigest d;
    d.AddParts(engine);
    return d.value();
  };
  const uint64_t start = digest();
  // Guards the comparisons below: if no part were found, every digest would equal the empty one.
  EXPECT_NE(start, StateDigest().value());

  // 3.0004 m is 3000.4 mm and rounds to 3000 as before, while 3.002 m gives 3002.
  b.node().SetPosition({0.0f, 0.0f, 3.0004f});
  EXPECT_EQ(digest(), start) << "under a millimetre";
  b.node().SetPosition({0.0f, 0.0f, 3.002f});
  EXPECT_NE(digest(), start) << "moved 2 mm";
  // Puts the position back, so that the next checks against the starting digest test one change
  // only.
  b.node().SetPosition({0.0f, 0.0f, 3.0f});

  mb.SetEnabled(false);
  EXPECT_EQ(digest(), start) << "a disabled part still holds the game's state";
  b.SetActive(false);
  const uint64_t withoutB = digest();
  EXPECT_NE(withoutB, start) << "an inactive entity adds nothing";
  // Built without the engine walk. Equality shows that AddParts contributes just what the parts
  // add, with no entity count or name mixed in.
  StateDigest onlyA;
  ma.AddTo(onlyA);
  EXPECT_EQ(withoutB, onlyA.value());
  b.SetActive(true);

  // Entity A now adds type 2 at z = 3 and B type 1 at the origin, the reverse of the start. The
  // set of values is unchanged, so only their order can alter the digest.
  std::swap(ma.type, mb.type);
  a.node().SetPosition({0.0f, 0.0f, 3.0f});
  b.node().SetPosition({});
  EXPECT_NE(digest(), start) << "the same parts on other entities";
}
