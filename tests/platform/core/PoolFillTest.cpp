/*
 * Checks filling a holder node with copies of a template, and taking a random item from a list.
 * FillFromTemplate runs over a table of good, empty and failing requests, each compared by items
 * handed over, copies left under the holder and lines logged. MakeFromTemplate is then used as a
 * Pool's factory, once with a usable template and once with one that lacks the component. The
 * TakeAtRandom test reseeds the shared generator to predict which item is drawn and to prove how
 * many draws were used.
 */
#include "platform/core/PoolFill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Pool.h"
#include "platform/math/Random.h"
#include "support/LogCapture.h"

namespace {

class Crate : public Behaviour {
 public:
  // Raised by the keep callback, so a value of 1 shows that each item was handed over exactly
  // once.
  int inits = 0;
};

// The three texts end up in the error line: the first opens it, the second names the missing item,
// the third closes it with the consequence.
const PoolSource kCrates{"CrateManager", "Crate", "the road stays clear"};

struct PoolFillFixture : ::testing::Test {
  Engine engine;
  // Must stay below engine: members are initialised in declaration order, and this one is created
  // by it.
  Entity& holder = engine.CreateEntity("Crates");
  int emptyBuilds = 0;

  Template crate{"Crate", [](Entity& root) { root.Add<Crate>(); }};
  // The crate sits below a plain root, after a sibling without one.
  Template deepCrate{"Deep Crate", [](Entity& root) {
                       root.engine().CreateEntity("Shadow", &root.node());
                       root.engine().CreateEntity("Body", &root.node()).Add<Crate>();
                     }};
  // Counts its own builds, so a test can tell whether a fill went on trying after the first copy
  // turned out to have no Crate.
  Template empty{"Empty", [this](Entity& root) {
                   ++emptyBuilds;
                   root.engine().CreateEntity("Lid", &root.node());
                 }};

  // Counts direct children only, so a Deep Crate copy with its Shadow and Body still counts as
  // one.
  size_t Copies() const { return holder.node().children().size(); }
};

}  // namespace

TEST_F(PoolFillFixture, FillsCopiesInOrderOrLogsOneLineAndLeavesNothing) {
  struct Case {
    const char* what;
    const Template* recipe;
    int count;
    int kept;
    const char* error;  // "" when nothing is logged
  };
  // A count of 0 or less asks for nothing and so logs nothing, even without a template. The
  // missing template is an error only when copies were wanted.
  const Case cases[] = {
      {"three copies", &crate, 3, 3, ""},
      {"the crate below the copy's root", &deepCrate, 2, 2, ""},
      {"a count of 0", &crate, 0, 0, ""},
      {"a negative count", &crate, -2, 0, ""},
      {"no template", nullptr, 3, 0, "CrateManager: no Crate template; the road stays clear"},
      {"no template and a count of 0", nullptr, 0, 0, ""},
      {"a template without a crate", &empty, 3, 0,
       "CrateManager: the template Empty carries no Crate; the road stays clear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Walks a copy of the child list, because destroying a child takes it out of the holder's own
    // list during the loop.
    for (Node* child : std::vector<Node*>(holder.node().children())) engine.DestroyImmediate(child->entity());
    ASSERT_EQ(Copies(), 0u);
    emptyBuilds = 0;
    // Created inside the loop, after the cleanup, so that it holds only the lines of the current
    // case.
    LogCapture log;
    std::vector<Crate*> kept;
    const int made = FillFromTemplate<Crate>(holder.node(), c.recipe, c.count, kCrates, [&kept](Crate& item) {
      item.inits += 1;
      item.entity().SetActive(false);
      kept.push_back(&item);
    });
    EXPECT_EQ(made, c.kept);
    ASSERT_EQ(kept.size(), static_cast<size_t>(c.kept));
    ASSERT_EQ(Copies(), kept.size()) << "a copy that cannot be kept is gone at once";
    for (size_t i = 0; i < kept.size(); ++i) {
      // Handed over in the order made, each once, each its own copy under the holder.
      Node* copy = holder.node().children()[i];
      // The Crate sits on the copy's root for the plain template and one level down, on Body, for
      // the deep one.
      EXPECT_TRUE(&kept[i]->node() == copy || kept[i]->node().parent() == copy) << i;
      EXPECT_EQ(kept[i]->inits, 1);
      EXPECT_FALSE(kept[i]->entity().activeSelf());
    }
    if (*c.error == '\0') {
      EXPECT_TRUE(log.lines().empty()) << log.Text(Log::Level::Error);
    } else {
      ASSERT_EQ(log.lines().size(), 1u) << log.Text(Log::Level::Error);
      EXPECT_EQ(log.lines()[0].level, Log::Level::Error);
      EXPECT_EQ(log.lines()[0].text, c.error);
    }
    EXPECT_LE(emptyBuilds, 1) << "every copy of a template is alike: one failure is enough";
  }
}

// The single-copy form is what a Pool takes as its factory.
TEST_F(PoolFillFixture, MakesAPoolsItemsThroughItsFactory) {
  // The factory ignores the slot index, since every copy comes from the same template.
  Pool<Crate> crates("crates", 2, Pool<Crate>::Full::refuse,
                     [this](int) { return MakeFromTemplate<Crate>(holder.node(), crate, kCrates); });
  EXPECT_EQ(crates.capacity(), 2);
  ASSERT_EQ(Copies(), 2u);
  Crate* first = crates.Take();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->node().parent(), &holder.node());
  EXPECT_FALSE(first->entity().activeSelf());

  LogCapture log;
  Pool<Crate> none("crates", 2, Pool<Crate>::Full::refuse,
                   [this](int) { return MakeFromTemplate<Crate>(holder.node(), empty, kCrates); });
  // The factory yielded no usable item for either slot, so the pool ends up with no capacity. The
  // two copies counted below belong to the first pool.
  EXPECT_EQ(none.capacity(), 0);
  EXPECT_EQ(Copies(), 2u);
  EXPECT_TRUE(log.Contains("the template Empty carries no Crate")) << log.Text(Log::Level::Error);
}

// One draw per take, the drawn item out and the rest in their order, so a
// seeded run takes the same items; an empty list draws nothing.
TEST(TakeAtRandom, TakesTheDrawnItemKeepsTheRestInOrderAndDrawsOnce) {
  // Only the addresses matter: they tell the four items apart.
  int a = 0, b = 0, c = 0, d = 0;
  const std::vector<int*> all = {&a, &b, &c, &d};
  std::vector<bool> seen(all.size(), false);
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    // Rehearses the draws: the first value is the index the take should use, the second is what
    // the generator gives after exactly one draw. Seeding again below replays the same sequence
    // for TakeAtRandom.
    Random::Seed(seed);
    const int drawn = Random::Range(0, static_cast<int>(all.size()));
    const int next = Random::Range(0, 1000);
    Random::Seed(seed);
    std::vector<int*> items = all;
    int* taken = TakeAtRandom(items);
    ASSERT_EQ(taken, all[static_cast<size_t>(drawn)]);
    std::vector<int*> rest = all;
    // If drawn is 1, b is removed and a, c, d must remain in that order; swapping the last item
    // into the gap would fail here.
    rest.erase(rest.begin() + drawn);
    EXPECT_EQ(items, rest);
    // A take that drew twice, or not at all, would leave the generator at another place in the
    // sequence, and this value would normally differ.
    EXPECT_EQ(Random::Range(0, 1000), next) << "one draw per take";
    seen[static_cast<size_t>(drawn)] = true;
  }
  EXPECT_EQ(seen, std::vector<bool>(all.size(), true)) << "every place in the list comes up";

  std::vector<int*> none;
  Random::Seed(5);
  const int next = Random::Range(0, 1000);
  Random::Seed(5);
  EXPECT_EQ(TakeAtRandom(none), nullptr);
  EXPECT_EQ(Random::Range(0, 1000), next) << "nothing drawn from an empty list";
}
