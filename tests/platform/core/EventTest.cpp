/*
 * Checks how Event and EventHook treat listeners that come and go: their call order, changes made
 * while a raise is running, and who ends a subscription. A subscription can end by its own reset,
 * by the Behaviour that owns it, by Clear, or by the end of the event itself. Each test raises,
 * then compares what was recorded with the listeners that should still be attached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/EventHook.h"

namespace {

struct Listener : Behaviour {};

}  // namespace

TEST(Event, ListenersRunInSubscriptionOrderAndMayChangeTheListMidRaise) {
  Event<int> e;
  std::vector<std::string> calls;
  // Declared ahead of first, because first's callback captures both by reference and assigns them
  // during the raise.
  Subscription second, late;
  Subscription first = e.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    second.reset();  // leaves before its turn: not called
    late = e.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = e.Subscribe([&](int) { calls.push_back("second"); });
  Subscription third = e.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
  calls.clear();
  // Without this, first would run again in the next raise and replace late with a fresh
  // subscription.
  first.reset();
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"third 2", "late 2"}));
}

TEST(Event, SubscriptionsEndWithTheOwningBehaviourOrAClear) {
  Engine engine;
  Event<> e;
  int heard = 0;
  Entity& ent = engine.CreateEntity("l");
  // Own ties the subscription to the behaviour, so destroying the entity ends it and the second
  // raise leaves heard at 1.
  ent.Add<Listener>().Own(e.Subscribe([&] { ++heard; }));
  e.Raise();
  engine.DestroyImmediate(ent);
  e.Raise();
  EXPECT_EQ(heard, 1);

  Subscription s = e.Subscribe([&] { ++heard; });
  e.Clear();
  e.Raise();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(e.listenerCount(), 0u);
}

TEST(Event, ASubscriptionMayOutliveItsEvent) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
    EXPECT_TRUE(s.active());
    EXPECT_EQ(e.listenerCount(), 1u);
  }
  EXPECT_FALSE(s.active()) << "the event is gone, so the subscription holds nothing";
  s.reset();  // must not touch the dead event
  EXPECT_FALSE(s.active());
  // Reused afterwards, it serves a new event as any subscription does.
  Event<> other;
  int heard = 0;
  s = other.Subscribe([&] { ++heard; });
  other.Raise();
  s.reset();
  other.Raise();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(other.listenerCount(), 0u);
}

TEST(EventHook, InvokesInOrderAndListenersAddedDuringInvokeWaitForTheNext) {
  EventHook hook;
  std::string seen;
  hook.AddListener([&] {
    seen += "a";
    hook.AddListener([&] { seen += "c"; });
  });
  hook.AddListener([&] { seen += "b"; });
  hook.Invoke();
  EXPECT_EQ(seen, "ab");
  seen.clear();
  // Drops a, b and also the c listener that a added during Invoke, so the second Invoke appends
  // nothing.
  hook.RemoveAllListeners();
  hook.Invoke();
  EXPECT_EQ(seen, "");
}
