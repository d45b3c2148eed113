/*
 * Steps an engine through the timed reveal of an AnimationPopupList and checks which groups are on
 * after each step. Menu fills the list while its root is hidden, Show and Hide start and stop the
 * reveal, and Shown turns the items into a string such as "110". The tests compare the two modes
 * chosen by onlyAnimationList and follow the break points that halt a reveal. A halted list is
 * appended to the static breakPoints, and RemoveLastBreakPoint resumes the one at its end.
 */
#include "ui/AnimationPopupList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/LogCapture.h"

namespace {

// Frames of 1/64 s of real time: 8 make one step of the reveal.
constexpr float kFrame = 1.0f / 64.0f;
// 8 / 64 s is 0.125 s. Both numbers are exact in binary, so summing frames brings no rounding
// error that could move a step by a frame.
constexpr int kFramesPerStep = 8;

// A menu whose groups are its hidden children, one entity each unless a test
// adds more; its list is set up while the menu is hidden and shown by Show.
struct Menu {
  // Declared before root, whose initializer uses it: members are built in the order of
  // declaration.
  Engine engine;
  Entity& root = engine.CreateEntity("Menu");
  AnimationPopupList* list = nullptr;
  std::vector<Entity*> items;

  // One group per entry: true marks a break point.
  Menu(std::vector<bool> breakPoints, bool onlyAnimationList) {
    // With the root off before the list is added, the reveal waits for Show, when the mode and the
    // groups are in place.
    root.SetActive(false);
    list = &root.Add<AnimationPopupList>();
    list->onlyAnimationList = onlyAnimationList;
    for (size_t i = 0; i < breakPoints.size(); ++i) {
      Entity& item = engine.CreateEntity("Item" + std::to_string(i), &root.node());
      item.SetActive(false);
      items.push_back(&item);
      list->parentList.childList.push_back({{&item}, breakPoints[i], false});
    }
  }
  void Show() { root.SetActive(true); }
  void Hide() { root.SetActive(false); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  // Which groups are on: "110" is the first two.
  std::string Shown() const {
    // activeSelf is the item's own flag, so the string tells what the list switched on even while
    // the menu around it is hidden.
    std::string out;
    for (const Entity* e : items) out += e->activeSelf() ? '1' : '0';
    return out;
  }
  // What is on after each step's worth of frames, for n steps.
  std::vector<std::string> Steps(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      Frames(kFramesPerStep);
      out.push_back(Shown());
    }
    return out;
  }
  // Returned by reference, so a test can also put an entry in by hand.
  static std::vector<AnimationPopupList*>& Stopped() { return AnimationPopupList::breakPoints.value(); }
};

using Steps = std::vector<std::string>;

}  // namespace

TEST(AnimationPopupList, RevealsOneGroupAtOnceAndEachNextAnEighthOfASecondLater) {
  Menu m({false, false, false}, true);
  m.Show();
  EXPECT_EQ(m.Shown(), "100");
  // Seven frames make 7/64 s, about 0.109 s; the single frame after the check completes the 0.125
  // s.
  m.Frames(kFramesPerStep - 1);
  EXPECT_EQ(m.Shown(), "100") << "not before 0.125 s";
  m.Frames(1);
  EXPECT_EQ(m.Shown(), "110");
  EXPECT_EQ(m.Steps(3), (Steps{"111", "111", "111"}));
  EXPECT_TRUE(Menu::Stopped().empty());
}

TEST(AnimationPopupList, HidingAPlainListHidesEveryGroupAndTheNextShowReplaysFromTheFirst) {
  Menu m({false, false, false}, true);
  m.Show();
  m.Steps(1);
  m.Hide();
  EXPECT_EQ(m.Shown(), "000");
  m.Steps(3);  // the pending step went with the hide
  EXPECT_EQ(m.Shown(), "000");
  m.Show();
  EXPECT_EQ(m.Shown(), "100");
  EXPECT_EQ(m.Steps(2), (Steps{"110", "111"}));
}

TEST(AnimationPopupList, BreakPointsStopTheRevealInEitherModeExceptOnAPlainListsFirstGroup) {
  struct Case {
    const char* what;
    std::vector<bool> breakPoints;
    bool onlyAnimationList;
    std::string atOnce;
    Steps steps;
    size_t stopped;
  };
  // Each row gives what is on at once, what is on after each step, and the number of stops. A
  // plain list passes a break point on its first group (100, 110, 111) but halts at one on its
  // second (100, 110, 110). A group is shown before its break point halts the list, so a break
  // point on the last group still ends at 111 and counts as one stop.
  const Case cases[] = {
      {"plain, first group", {true, false, false}, true, "100", {"110", "111"}, 0},
      {"plain, second group", {false, true, false}, true, "100", {"110", "110"}, 1},
      {"break-point mode, first group", {true, false, false}, false, "100", {"100", "100"}, 1},
      {"break-point mode, last group", {false, false, true}, false, "100", {"110", "111"}, 1},
      {"break-point mode, none", {false, false, false}, false, "100", {"110", "111"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m(c.breakPoints, c.onlyAnimationList);
    LogCapture log;
    m.Show();
    EXPECT_EQ(m.Shown(), c.atOnce);
    EXPECT_EQ(m.Steps(static_cast<int>(c.steps.size())), c.steps);
    ASSERT_EQ(Menu::Stopped().size(), c.stopped);
    if (c.stopped != 0) {
      EXPECT_EQ(Menu::Stopped()[0], m.list);
      EXPECT_TRUE(log.Contains("ret"));
    }
  }
}

TEST(AnimationPopupList, ABreakPointListKeepsWhatItRevealedAndStopsAgainAtTheSameGroupWhenShownAgain) {
  Menu m({false, true, false}, false);
  m.Show();
  m.Steps(2);
  EXPECT_EQ(m.Shown(), "110");
  m.Hide();
  EXPECT_EQ(m.Shown(), "110");  // revealed groups stay on
  m.Show();
  EXPECT_EQ(m.Steps(2), (Steps{"110", "110"}));
  // Every stop appends an entry, even when the same list is already there.
  EXPECT_EQ(Menu::Stopped(), (std::vector<AnimationPopupList*>{m.list, m.list}));
}

TEST(AnimationPopupList, HidingABreakPointListMidRevealHidesWhatIsNotRevealedAndGoesOnFromThereOnTheNextShow) {
  Menu m({false, false, false, false}, false);
  // Item 3 now belongs to groups 2 and 3, so the reveal of group 2 turns on two items at once.
  m.list->parentList.childList[2].child.push_back(m.items[3]);  // shown early by hand below
  m.Show();
  m.items[3]->SetActive(true);
  m.Hide();
  // Group 0 was the only one revealed, so the item switched on by hand goes off again with the
  // rest.
  EXPECT_EQ(m.Shown(), "1000");
  m.Steps(2);  // the timer stopped with the hide
  m.Show();
  EXPECT_EQ(m.Shown(), "1100");
  // The first step reveals group 2 with items 2 and 3, from 1100 to 1111; the second reaches group
  // 3, whose item is already on.
  EXPECT_EQ(m.Steps(2), (Steps{"1111", "1111"}));
}

TEST(AnimationPopupList, RemovingTheLastBreakPointGoesOnFromTheGroupAfterIt) {
  Menu m({false, true, false, false}, false);
  m.Show();
  // The first step shows group 1 and halts there; the second proves that time alone does not move
  // the list on.
  m.Steps(2);
  ASSERT_EQ(Menu::Stopped().size(), 1u);
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_TRUE(Menu::Stopped().empty());
  // Group 2 comes on inside the call itself, and group 3 follows one step later.
  EXPECT_EQ(m.Shown(), "1110");
  EXPECT_EQ(m.Steps(2), (Steps{"1111", "1111"}));

  AnimationPopupList::RemoveLastBreakPoint();  // none left: nothing changes
  EXPECT_EQ(m.Shown(), "1111");
  EXPECT_TRUE(Menu::Stopped().empty());
}

TEST(AnimationPopupList, RemovingTheBreakPointOfAHiddenListMovesItOnForItsNextShow) {
  Menu m({true, false, false}, false);
  m.Show();
  m.Hide();
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_TRUE(Menu::Stopped().empty());
  EXPECT_EQ(m.Shown(), "100");  // nothing is shown while the list is hidden
  m.Show();
  // The removal moved the position to group 1 without showing it, so Show reveals that group at
  // once instead of stopping at group 0 again.
  EXPECT_EQ(m.Shown(), "110");
  EXPECT_EQ(m.Steps(1), (Steps{"111"}));
}

TEST(AnimationPopupList, TheLastStoppedListIsTheOneResumed) {
  Menu m({true, false}, false);
  Entity& shop = m.engine.CreateEntity("Shop");
  shop.SetActive(false);
  AnimationPopupList& other = shop.Add<AnimationPopupList>();
  other.onlyAnimationList = false;
  std::vector<Entity*> items;
  for (const char* name : {"Offer", "Buy"}) {
    items.push_back(&m.engine.CreateEntity(name, &shop.node()));
    items.back()->SetActive(false);
  }
  // Both lists halt at their first group, so the order in which they are shown below is the order
  // of their entries.
  other.parentList.childList = {{{items[0]}, true, false}, {{items[1]}, false, false}};
  m.Show();
  shop.SetActive(true);
  ASSERT_EQ(Menu::Stopped(), (std::vector<AnimationPopupList*>{m.list, &other}));

  // Takes the newest entry, the shop's, and leaves the menu halted at 10 until the second call.
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_TRUE(items[1]->activeSelf());
  EXPECT_EQ(m.Shown(), "10");
  EXPECT_EQ(Menu::Stopped(), std::vector<AnimationPopupList*>{m.list});
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_EQ(m.Shown(), "11");
}

TEST(AnimationPopupList, ResumingAStoppedListDirectlyShowsTheSameGroupAndStopsAgain) {
  Menu m({false, true, false}, false);
  m.Show();
  m.Steps(1);
  m.items[1]->SetActive(false);
  // Unlike RemoveLastBreakPoint, this neither takes out an entry nor moves past the group: group 1
  // is shown again, its break point halts the list again, and a second entry is appended.
  m.list->RemoveBreakPoint();
  EXPECT_EQ(m.Shown(), "110");
  EXPECT_EQ(Menu::Stopped(), (std::vector<AnimationPopupList*>{m.list, m.list}));
  EXPECT_EQ(m.Steps(1), (Steps{"110"}));

  m.Hide();
  m.list->RemoveBreakPoint();  // hidden: nothing
  EXPECT_EQ(Menu::Stopped().size(), 2u);
}

TEST(AnimationPopupList, StoppingTheSameListTwiceInARowResumesItOnce) {
  // Two break points in a row: resuming the first stops the list at the second,
  // and the entry taken out is the one that stop appended.
  Menu m({true, true, false}, false);
  m.Show();
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_EQ(m.Shown(), "110");
  EXPECT_EQ(Menu::Stopped(), std::vector<AnimationPopupList*>{m.list});
  // Now the list goes on to group 2, which has no break point, so no new entry replaces the one
  // removed.
  AnimationPopupList::RemoveLastBreakPoint();
  EXPECT_EQ(m.Shown(), "111");
  EXPECT_TRUE(Menu::Stopped().empty());
}

TEST(AnimationPopupList, AnEmptyListRevealsNothingAndStartsNoTimer) {
  for (bool plain : {true, false}) {
    SCOPED_TRACE(plain ? "plain" : "break-point mode");
    Menu m({}, plain);
    m.Show();
    // A group added after the show would be revealed by a pending step.
    Entity& late = m.engine.CreateEntity("Late", &m.root.node());
    late.SetActive(false);
    m.list->parentList.childList.push_back({{&late}, false, false});
    m.Steps(2);
    EXPECT_FALSE(late.activeSelf());
    EXPECT_TRUE(Menu::Stopped().empty());
  }
}

TEST(AnimationPopupList, AMissingEntityIsAWarningAndTheRestOfItsGroupIsShown) {
  for (bool plain : {true, false}) {
    SCOPED_TRACE(plain ? "plain" : "break-point mode");
    Menu m({false, false}, plain);
    Entity& partner = m.engine.CreateEntity("Partner", &m.root.node());
    partner.SetActive(false);
    // Puts the null ahead of the partner, so the partner comes on only if the reveal goes past the
    // null.
    m.list->parentList.childList[1].child = {nullptr, &partner};
    LogCapture log;
    m.Show();
    m.Steps(1);
    EXPECT_TRUE(partner.activeSelf());
    // Text joins all warnings, so equality with one line also proves that the warning came once.
    EXPECT_EQ(log.Text(Log::Level::Warning), "SA: AnimationPopupList - Null Entity");
    m.Hide();  // passes over it in silence
    EXPECT_EQ(log.Text(Log::Level::Warning), "SA: AnimationPopupList - Null Entity");
  }
}

TEST(AnimationPopupList, ADestroyedListIsNoLongerResumed) {
  Menu m({true, false}, false);
  m.Show();
  // The stop at group 0 already left one entry. The second checks that destroying the list removes
  // each of its entries, not just the first.
  Menu::Stopped().push_back(m.list);
  m.engine.DestroyImmediate(m.root);
  EXPECT_TRUE(Menu::Stopped().empty());
  // A pointer left behind would be followed here, after the list is gone.
  AnimationPopupList::RemoveLastBreakPoint();
}
