#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

// Weak handles link themselves to their target: copies, reassignments and
// handles dropped in any order must leave every other handle answering right.
TEST(WeakHandle, EveryHandleSeesItsTargetGoWhateverHappenedToTheOthers) {
  Engine engine;
  Entity& a = engine.CreateEntity("a");
  Entity& b = engine.CreateEntity("b");

  Weak<Entity> first(&a);
  std::vector<Weak<Entity>> copies(5, first);
  { Weak<Entity> shortLived(first); }         // leaves from the head of a's list
  copies.erase(copies.begin() + 2);            // and from its middle
  Weak<Entity> repointed = first;
  repointed = Weak<Entity>(&b);
  Weak<Entity> cleared(&a);
  cleared.reset();
  Weak<Entity> selfAssigned(&a);
  selfAssigned = *&selfAssigned;

  ASSERT_EQ(first.get(), &a);
  for (const Weak<Entity>& c : copies) ASSERT_EQ(c.get(), &a);
  engine.DestroyImmediate(a);

  EXPECT_EQ(first.get(), nullptr);
  for (const Weak<Entity>& c : copies) EXPECT_FALSE(c.alive());
  EXPECT_FALSE(selfAssigned.alive());
  EXPECT_EQ(cleared.get(), nullptr);
  EXPECT_EQ(repointed.get(), &b);
  EXPECT_FALSE(Weak<Entity>(&a).alive());  // taken after the end: nothing to watch

  copies.push_back(repointed);
  engine.DestroyImmediate(b);
  EXPECT_FALSE(repointed.alive());
  EXPECT_FALSE(copies.back().alive());
}
