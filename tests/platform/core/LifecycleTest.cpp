#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "support/Recorder.h"

using Journal = std::vector<std::string>;

namespace {

// Runs a callback from one of its hooks, to poke the loop from inside.
class Hooked : public Behaviour {
 public:
  std::function<void(Hooked&)> onAwake, onUpdate, onDestroy;

 protected:
  void Awake() override {
    if (onAwake) onAwake(*this);
  }
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

// Frame hooks declared in every way a game type may declare them: the loop
// visits only types that declare a hook, so each must still be heard.
class NotesFrames : public Behaviour {
 public:
  explicit NotesFrames(Journal& journal) : journal_(journal) {}

 protected:
  void Note(const char* what) { journal_.push_back(what); }

 private:
  Journal& journal_;
};
class OwnUpdate : public NotesFrames {
 public:
  using NotesFrames::NotesFrames;

 protected:
  void Update() override { Note("own.Update"); }
};
class InheritedUpdate : public OwnUpdate {  // declares nothing itself
 public:
  using OwnUpdate::OwnUpdate;
};
class PrivateHooks : public NotesFrames {
 public:
  using NotesFrames::NotesFrames;

 private:
  void FixedUpdate() override { Note("private.FixedUpdate"); }
  void LateUpdate() override { Note("private.LateUpdate"); }
};
class FinalHooks final : public NotesFrames {
 public:
  using NotesFrames::NotesFrames;

 protected:
  void Update() override { Note("final.Update"); }
};
class PublicHook : public NotesFrames {
 public:
  using NotesFrames::NotesFrames;
  void LateUpdate() override { Note("public.LateUpdate"); }
};

}  // namespace

TEST(Lifecycle, EveryDeclaredFrameHookIsHeardHoweverItIsDeclared) {
  Journal j;
  Engine engine;
  Entity& e = engine.CreateEntity("hooks");
  e.Add<OwnUpdate>(j);
  e.Add<InheritedUpdate>(j);
  e.Add<PrivateHooks>(j);
  e.Add<FinalHooks>(j);
  e.Add<PublicHook>(j);
  engine.Step(0.02f);  // one fixed step, then the frame
  EXPECT_EQ(j, (Journal{"private.FixedUpdate", "own.Update", "own.Update", "final.Update", "private.LateUpdate",
                        "public.LateUpdate"}));
}

TEST(Lifecycle, HooksOfOneFrameRunInOrder) {
  Journal j;  // outlives the engine, whose shutdown still notes hooks into it
  Engine engine;
  Entity& e = engine.CreateEntity("a");
  e.Add<Recorder>(j, "a", true);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));  // at once, on attachment
  j.clear();
  engine.Step(0.02f);  // exactly one fixed step
  EXPECT_EQ(j, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  j.clear();
  engine.Step(0.01f);  // not enough for a fixed step
  EXPECT_EQ(j, (Journal{"a.Update", "a.LateUpdate"}));
  j.clear();
  engine.Step(0.05f);  // 0.06 accumulated: three fixed steps
  EXPECT_EQ(j, (Journal{"a.FixedUpdate", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  j.clear();
  engine.Destroy(e);
  EXPECT_TRUE(j.empty());  // deferred to the end of the frame
  engine.Step(0.0f);
  EXPECT_EQ(j, (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, TemplateWakesOnlyAfterTheWholeTreeIsBuilt) {
  Journal j;  // outlives the engine, whose shutdown still notes hooks into it
  Engine engine;
  Template t{"car", [&](Entity& root) {
               root.Add<Recorder>(j, "root");
               j.push_back("built root");
               Entity& child = engine.CreateEntity("turret", &root.node());
               child.Add<Recorder>(j, "turret");
               Entity& hidden = engine.CreateEntity("fx", &root.node());
               hidden.Add<Recorder>(j, "fx");
               hidden.SetActive(false);
               j.push_back("built all");
             }};
  Entity& car = engine.Instantiate(t);
  EXPECT_EQ(car.name(), "car");
  EXPECT_EQ(j, (Journal{"built root", "built all", "root.Awake", "root.OnEnable", "turret.Awake", "turret.OnEnable"}));
  j.clear();
  car.FindChild("fx")->SetActive(true);  // an inactive one wakes on first activation
  EXPECT_EQ(j, (Journal{"fx.Awake", "fx.OnEnable"}));
}

TEST(Lifecycle, ActivationPropagatesThroughTheHierarchy) {
  Journal j;  // outlives the engine, whose shutdown still notes hooks into it
  Engine engine;
  Entity& root = engine.CreateEntity("root");
  Entity& mid = engine.CreateEntity("mid", &root.node());
  Entity& leaf = engine.CreateEntity("leaf", &mid.node());
  root.Add<Recorder>(j, "root");
  mid.Add<Recorder>(j, "mid");
  leaf.Add<Recorder>(j, "leaf");
  j.clear();

  mid.SetActive(false);
  EXPECT_EQ(j, (Journal{"mid.OnDisable", "leaf.OnDisable"}));
  EXPECT_TRUE(leaf.activeSelf());
  EXPECT_FALSE(leaf.activeInHierarchy());
  j.clear();

  root.SetActive(false);  // mid is already out: nothing more below root changes
  EXPECT_EQ(j, (Journal{"root.OnDisable"}));
  j.clear();
  mid.SetActive(true);  // its parent is still inactive
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(leaf.activeInHierarchy());
  root.SetActive(true);
  EXPECT_EQ(j, (Journal{"root.OnEnable", "mid.OnEnable", "leaf.OnEnable"}));
  j.clear();

  // Re-parenting under an inactive node takes a subtree out as well.
  Entity& off = engine.CreateEntity("off");
  off.SetActive(false);
  leaf.node().SetParent(&off.node());
  EXPECT_EQ(j, (Journal{"leaf.OnDisable"}));
}

TEST(Lifecycle, DisabledBehaviourGetsNoFrameHooksAndStartsWhenEnabled) {
  Journal j;  // outlives the engine, whose shutdown still notes hooks into it
  Engine engine;
  Entity& e = engine.CreateEntity("e");
  e.SetActive(false);
  auto& r = e.Add<Recorder>(j, "r", true);
  r.SetEnabled(false);
  EXPECT_TRUE(j.empty());  // Awake waits for an active entity
  e.SetActive(true);
  EXPECT_EQ(j, (Journal{"r.Awake"}));
  engine.Step(0.005f);
  EXPECT_EQ(j, (Journal{"r.Awake"}));
  r.SetEnabled(true);
  engine.Step(0.005f);
  EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, LoopIsSafeAgainstAdditionsAndRemovalsDuringUpdate) {
  Journal j;  // outlives the engine, whose shutdown still notes hooks into it
  Engine engine;
  Entity& a = engine.CreateEntity("a");
  Entity& b = engine.CreateEntity("b");
  Entity& c = engine.CreateEntity("c");
  a.Add<Hooked>().onUpdate = [&](Hooked& self) {
    j.push_back("a.Update");
    if (Time::frameCount() == 2) {
      engine.DestroyImmediate(b);  // b is later in the list: it must not run
      Entity& d = engine.CreateEntity("d");
      d.Add<Recorder>(j, "d", true);  // joins: starts next frame
      engine.Destroy(self.entity());  // deferred: a still finishes this frame
    }
  };
  b.Add<Recorder>(j, "b", true);
  c.Add<Recorder>(j, "c", true);
  engine.Step(0.005f);  // steps too short for a fixed step keep the journal to Update
  j.clear();
  engine.Step(0.005f);
  EXPECT_EQ(j, (Journal{"a.Update", "b.OnDisable", "b.OnDestroy", "d.Awake", "d.OnEnable", "c.Update", "c.LateUpdate"}));
  j.clear();
  engine.Step(0.005f);
  EXPECT_EQ(j, (Journal{"d.Start", "c.Update", "d.Update", "c.LateUpdate", "d.LateUpdate"}));
  EXPECT_EQ(engine.Find("a"), nullptr);
  EXPECT_EQ(engine.Find("b"), nullptr);
}

TEST(Lifecycle, DestroyReachesChildrenAndWeakHandlesSeeIt) {
  Journal j;  // outlives the engine, whose shutdown still notes hooks into it
  Engine engine;
  Entity& root = engine.CreateEntity("root");
  Entity& child = engine.CreateEntity("child", &root.node());
  root.Add<Recorder>(j, "root");
  auto& r = child.Add<Recorder>(j, "child");
  Weak<Entity> weakChild(&child);
  Weak<Recorder> weakBehaviour(&r);
  j.clear();
  engine.Destroy(root);
  EXPECT_TRUE(weakChild.alive());  // still there until the end of the frame
  engine.Step(0.01f);
  EXPECT_EQ(j, (Journal{"root.Start", "child.Start", "root.OnDisable", "child.OnDisable", "root.OnDestroy",
                        "child.OnDestroy"}));
  EXPECT_FALSE(weakChild.alive());
  EXPECT_EQ(weakBehaviour.get(), nullptr);
}

TEST(Lifecycle, DestroyingFromOwnHooksIsSafe) {
  Engine engine;
  Entity& e = engine.CreateEntity("self");
  int destroyed = 0;
  auto& h = e.Add<Hooked>();
  h.onUpdate = [&](Hooked& self) { engine.DestroyImmediate(self.entity()); };
  h.onDestroy = [&](Hooked& self) {
    ++destroyed;
    engine.DestroyImmediate(self.entity());  // asking twice is harmless
  };
  engine.Step(0.01f);
  engine.Step(0.01f);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(engine.Find("self"), nullptr);
}

TEST(Lifecycle, LookupsFindBehavioursAndInterfaces) {
  struct IDamage {
    virtual ~IDamage() = default;
    virtual int Hurt() = 0;
  };
  struct Armour : Behaviour, IDamage {
    int Hurt() override { return 7; }
  };
  struct Plain : Behaviour {};
  Engine engine;
  Entity& root = engine.CreateEntity("root");
  Entity& child = engine.CreateEntity("child", &root.node());
  Entity& hidden = engine.CreateEntity("hidden", &child.node());
  root.Add<Plain>();
  hidden.Add<Armour>();
  hidden.SetActive(false);
  EXPECT_EQ(root.GetInChildren<IDamage>(), nullptr);
  ASSERT_NE(root.GetInChildren<IDamage>(true), nullptr);
  EXPECT_EQ(root.GetInChildren<IDamage>(true)->Hurt(), 7);
  EXPECT_EQ(hidden.GetInParent<Plain>(), &*root.Get<Plain>());
  EXPECT_EQ(child.Get<Plain>(), nullptr);
  EXPECT_EQ(root.FindChild("child/hidden"), &hidden);
}
