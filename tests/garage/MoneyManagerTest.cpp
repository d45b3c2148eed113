/*
 * Follows the coins through the garage: bought cars take them, kills and results bring them in,
 * and the text, the two button pairs and the save record have to agree. Most tests run one frame
 * first, since that is when the account reads the saved coins, the price and the counter's
 * position, and then press a button or raise a game event. A gain is credited and saved at once,
 * while the text on the counter waits until the flying coins land. The grid decides along with the
 * coins whether a car can be bought and whether a run can start.
 */
#include <gtest/gtest.h>

#include "framework/SaveFile.h"
#include "garage/GarageFixture.h"
#include "garage/MoneyManager.h"
#include "garage/UIMoveManager.h"
#include "garage/UIMover.h"
#include "gameflow/GameManager.h"
#include "gameflow/UIManager.h"
#include "platform/camera/Camera.h"
#include "platform/ui/TextLabel.h"
#include "presentation/PopUpScript.h"
#include "platform/storage/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

namespace {

using StandardAssets::SA;

// The garage with its coin account: both pairs of buttons, the three texts, a
// counter icon that pops, and a pool of coin icons. Prices 20, 26, 34, 44 at
// the purchase indices 0 to 3, then 57.
class Coins : public GarageFixture {
 protected:
  Template coinIcon{"Coin Icon", [](Entity& root) { root.Add<UIMover>(); }};
  MoneyManager* money = nullptr;
  Entity* addNormal = nullptr;
  Entity* addGray = nullptr;
  Entity* startNormal = nullptr;
  Entity* startGray = nullptr;
  Node* icon = nullptr;
  UIMoveManager* flights = nullptr;

  // The base set-up comes first because it makes the new save record that the coins are written
  // into. Everything else is wired before any frame runs, so the account finds its texts, buttons
  // and icon pool in place on its first one.
  void SetUp() override {
    GarageFixture::SetUp();
    SA::SaveData->coins = 50;
    flights = &engine->CreateEntity("Coin Flights").Add<UIMoveManager>();
    flights->prefObject = &coinIcon;
    // Twenty icons are enough for the largest payment here, ten coins, so no flight is restarted
    // before it lands.
    flights->count = 20;
    Entity& counter = engine->CreateEntity("Money");
    money = &counter.Add<MoneyManager>();
    Entity& iconEntity = engine->CreateEntity("Coin Icon", &counter.node());
    iconEntity.node().SetPosition({600, 1200, 0});
    iconEntity.Add<PopUpScript>();
    icon = &iconEntity.node();
    money->moneyIcon = icon;
    money->gameMoneyText = &Label("Coins");
    money->btnMoneyText = &Label("Price");
    money->grayBtnMoneyText = &Label("Gray Price");
    addNormal = &engine->CreateEntity("Add");
    addGray = &engine->CreateEntity("Add Gray");
    startNormal = &engine->CreateEntity("Start");
    startGray = &engine->CreateEntity("Start Gray");
    money->addBtnSettings = {addNormal, addGray, Prices({20, 26, 34, 44, 57}), 0, 0};
    money->startBtnSettings = {startNormal, startGray};
    money->winMoney = 100;
    money->loseMoney = 40;
  }

  TextLabel& Label(const char* name) { return engine->CreateEntity(name).Add<TextLabel>(); }
  // A curve through the given prices at 0, 1, 2 …
  static KeyCurve Prices(std::vector<float> values) {
    std::vector<KeyCurve::Key> keys;
    // Each price sits on a key at a whole number, so a purchase index within the list reads
    // exactly that price and nothing between two.
    for (size_t i = 0; i < values.size(); ++i) keys.push_back({static_cast<float>(i), values[i], 0, 0});
    return KeyCurve(keys);
  }
  // Buys only cars of one type, so the grid's random pick is known.
  void BuyOnly(CarTypes type) {
    // With a single entry in the list the random pick has only one outcome. Cars of one type can
    // also be merged with each other.
    grid->cellObjectTemplates = {&carTemplates[static_cast<size_t>(type)]};
  }
  const std::string& Shown(TextLabel* label) const { return label->text(); }
};

TEST_F(Coins, BeforeTheFirstFrameTheSavedCoinsThePriceAndBothButtonsAreSet) {
  Frames(1);
  EXPECT_EQ(money->gameMoney, 50);
  EXPECT_EQ(money->addBtnSettings.price, 20);
  EXPECT_EQ(Shown(money->gameMoneyText), "50");
  EXPECT_EQ(Shown(money->btnMoneyText), "20");
  EXPECT_EQ(Shown(money->grayBtnMoneyText), "20");
  EXPECT_TRUE(addNormal->activeSelf());
  EXPECT_FALSE(addGray->activeSelf());
  EXPECT_FALSE(startNormal->activeSelf()) << "an empty grid has nothing to start with";
  EXPECT_TRUE(startGray->activeSelf());
  // The coins fly to where the counter's icon stood on this frame.
  ExpectVec(money->moneyTargetPosition, {600, 1200, 0});
}

TEST_F(Coins, ThePriceIsTheCurveAtThePurchaseIndexTruncatedTowardZero) {
  struct Case {
    float curveValue;
    int32_t price;
  };
  // Truncation drops the fraction on either side of zero, so -2.7 becomes -2 and not -3. The last
  // value is beyond 32 bits, where a plain cast would be undefined, and is held at the largest
  // integer.
  const Case cases[] = {{149.9f, 149}, {150.0f, 150}, {0.99f, 0}, {-2.7f, -2}, {3.0e10f, 2147483647}};
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curveValue);
    money->addBtnSettings.priceCurve = Prices({0, 0, 0, c.curveValue, 0});
    money->addBtnSettings.btnIndex = 3;
    // The call both returns the price and stores it, so the two are checked apart.
    EXPECT_EQ(money->addBtnSettings.CalculatePrice(), c.price);
    EXPECT_EQ(money->addBtnSettings.price, c.price);
  }
}

TEST_F(Coins, APurchaseChargesThePriceAndRaisesTheIndexOnlyWhenTheCoinsSuffice) {
  struct Case {
    const char* what;
    int32_t coins;
    int32_t coinsAfter;
    size_t tokensAfter;
    int32_t indexAfter;
    bool grayAfter;
    bool complains;
  };
  // The button is judged by the next price, not by the one just paid: 100 - 20 = 80 still covers
  // 26, while 20 - 20 = 0 does not. With 19 coins the price stays 20 and the purchase is refused.
  const Case cases[] = {
      {"plenty", 100, 80, 1, 1, false, false},
      {"exactly the price: nothing left, and the next car costs 26", 20, 0, 1, 1, true, false},
      {"one coin short", 19, 19, 0, 0, true, true},
  };
  BuyOnly(CarTypes::MachineGun);
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tokens, the list and the cell pointers are cleared together, so the next case starts
    // from a grid that holds nothing and points at nothing destroyed.
    for (CellObject* token : grid->objects) engine->DestroyImmediate(token->entity());
    grid->objects.clear();
    for (GridCell* cell : grid->cells) cell->cellObject = nullptr;
    // The account and the save record are set to the same amount, because the account took its
    // coins from the record on the first frame and is not loaded again here.
    money->gameMoney = c.coins;
    SA::SaveData->coins = c.coins;
    money->addBtnSettings.btnIndex = 0;
    money->addBtnSettings.CalculatePrice();
    LogCapture log;
    money->SelectedAddButton();
    EXPECT_EQ(money->gameMoney, c.coinsAfter);
    EXPECT_EQ(SA::SaveData->coins, c.coinsAfter) << "the save record follows every change";
    EXPECT_EQ(grid->objects.size(), c.tokensAfter);
    EXPECT_EQ(money->addBtnSettings.btnIndex, c.indexAfter);
    EXPECT_EQ(addGray->activeSelf(), c.grayAfter);
    EXPECT_EQ(addNormal->activeSelf(), !c.grayAfter);
    EXPECT_EQ(log.Contains("not enough money man!!!"), c.complains);
    EXPECT_EQ(Shown(money->gameMoneyText), std::to_string(c.coinsAfter));
    EXPECT_EQ(Shown(money->btnMoneyText), c.indexAfter == 1 ? "26" : "20");
    // The start buttons follow the tokens on the grid and not the coins: with 0 coins left, one
    // car is enough to start.
    EXPECT_EQ(startNormal->activeSelf(), c.tokensAfter > 0);
    EXPECT_EQ(startGray->activeSelf(), c.tokensAfter == 0);
  }
}

TEST_F(Coins, PurchasesRaiseThePriceUntilTheGridIsFullWhichChargesNothingAndRefreshesNothing) {
  BuyOnly(CarTypes::MachineGun);
  SA::SaveData->coins = 1000;
  Frames(1);
  // The four prices add up to 124, so 876 coins remain and the next car costs 57. Money is
  // therefore not what stops the fifth purchase.
  const int32_t paid[] = {20, 26, 34, 44};
  int32_t coins = 1000;
  for (int32_t price : paid) {
    money->SelectedAddButton();
    coins -= price;
    EXPECT_EQ(money->gameMoney, coins);
  }
  // The four bought cars hold cells 0 to 7, and six rockets take the pairs from 8 to 19, which
  // leaves no free pair.
  for (int first = 8; first < 20; first += 2) PlaceOn(CarTypes::Rocket, first);
  // The marker text would be overwritten by any refresh, so finding it unchanged shows that the
  // failed purchase did not touch the display.
  money->gameMoneyText->SetText("before");
  LogCapture log;
  money->SelectedAddButton();
  EXPECT_TRUE(grid->isFull);
  EXPECT_TRUE(log.Contains("No empty cell"));
  EXPECT_EQ(money->gameMoney, coins);
  EXPECT_EQ(SA::SaveData->coins, coins);
  EXPECT_EQ(money->addBtnSettings.btnIndex, 4);
  EXPECT_EQ(money->addBtnSettings.price, 57);
  EXPECT_EQ(Shown(money->gameMoneyText), "before");
}

// Plenty of coins, yet no pair of cells to put a car on: the add button is
// gray, and it follows the grid as drags and merges free or fill the pairs.
TEST_F(Coins, TheAddButtonIsGrayWhileTheGridHasNoFreePair) {
  // The drags below are given in cells, and the pointer scale set here turns their pixels into
  // that travel.
  UseReferenceScreen();
  BuyOnly(CarTypes::MachineGun);
  SA::SaveData->coins = 1000;
  Frames(1);
  for (int i = 0; i < 9; ++i) money->SelectedAddButton();
  ASSERT_EQ(grid->objects.size(), 9u);
  EXPECT_TRUE(addNormal->activeSelf()) << "one pair is left";
  money->SelectedAddButton();
  ASSERT_EQ(grid->objects.size(), 10u);
  const int32_t coins = money->gameMoney;
  // The coins must still cover the price, or a gray button would say nothing about the grid.
  ASSERT_GE(coins, money->addBtnSettings.price);
  EXPECT_TRUE(addGray->activeSelf()) << "the grid is full";
  EXPECT_FALSE(addNormal->activeSelf());
  money->SelectedAddButton();
  EXPECT_EQ(money->gameMoney, coins) << "a tap on the gray button buys nothing";
  Frames(1);  // the new tokens take their resting places

  // The tokens stand column after column, rear first: cells 0-1 hold the first.
  auto tokenOn = [&](int cell) { return grid->cells[static_cast<size_t>(cell)]->cellObject; };
  struct Move {
    const char* what;
    int from;      // a cell of the dragged token
    float dx, dz;  // its travel in cells
    bool grayAfter;
  };
  // Each move starts from the grid the last one left. The first takes the token on cells 0 and 1
  // onto the one on 4 and 5. The second shifts the token on 2 and 3 to 1 and 2, leaving 0 and 3
  // free but apart. The third puts it back, and 0 and 1 are a pair again.
  const Move moves[] = {
      {"a merge frees the rear pair of the first column", 0, 1.0f, 0.0f, false},
      {"the front token moved back by one leaves two single cells", 2, 0.0f, -1.0f, true},
      {"and moved forward again frees the pair", 1, 0.0f, 1.0f, false},
  };
  for (const Move& s : moves) {
    SCOPED_TRACE(s.what);
    CellObject* token = tokenOn(s.from);
    ASSERT_NE(token, nullptr);
    Begin(*token);
    Step(*token, s.dx, s.dz);
    End(*token);
    EXPECT_EQ(addGray->activeSelf(), s.grayAfter);
    EXPECT_EQ(addNormal->activeSelf(), !s.grayAfter);
  }
  // The merge made one token out of two, so ten became nine, and none of the drags cost a coin.
  EXPECT_EQ(grid->objects.size(), 9u);
  EXPECT_EQ(money->gameMoney, coins);
}

TEST_F(Coins, APurchaseWhoseCarTemplateIsMissingOrBuildsNoTokenTakesNoCoins) {
  const Template noToken{"Broken Car", [](Entity& root) { root.Add<Car>(); }};
  struct Case {
    const char* what;
    const Template* recipe;
    const char* reason;
  };
  const Case cases[] = {
      {"no template in the list", nullptr, "no car template at index 0"},
      {"a template without its token", &noToken, "the car template has no CellObject: Broken Car"},
  };
  SA::SaveData->coins = 100;
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list has one entry in both cases. In the first that entry is null, which is not the same
    // as an empty list.
    grid->cellObjectTemplates = {c.recipe};
    LogCapture log;
    money->SelectedAddButton();
    EXPECT_TRUE(grid->objects.empty());
    EXPECT_EQ(money->gameMoney, 100);
    EXPECT_EQ(SA::SaveData->coins, 100);
    EXPECT_EQ(money->addBtnSettings.btnIndex, 0);
    EXPECT_EQ(money->addBtnSettings.price, 20);
    // One line means that the failure is reported once, with its own reason, and not also as a
    // full grid or as missing coins.
    EXPECT_EQ(log.lines().size(), 1u) << log.Text(Log::Level::Error);
    EXPECT_TRUE(log.Contains(c.reason)) << log.Text(Log::Level::Error);
  }
}

TEST_F(Coins, TheStartButtonStartsARunOnlyWhenTheGridHoldsACar) {
  engine->CreateEntity("GameManager").Add<GameManager>();
  int plays = 0;
  money->Own(GameManager::onPlay.Subscribe([&plays] { ++plays; }));
  BuyOnly(CarTypes::MachineGun);
  Frames(1);
  // The first press finds an empty grid and must raise nothing; the second, after a purchase,
  // starts exactly one run.
  money->SelectedStartButton();
  EXPECT_EQ(plays, 0);
  EXPECT_TRUE(startGray->activeSelf());
  money->SelectedAddButton();
  money->SelectedStartButton();
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(startNormal->activeSelf());
  EXPECT_FALSE(startGray->activeSelf());
}

TEST_F(Coins, AnEndRewardIsTheBasePlusTenAKillPaidInCoinsOfTen) {
  struct Case {
    int32_t base;
    int32_t kills;
    int32_t total;
  };
  // Seven kills add 70 to a base of 100. In the last case the sum would be 2147483700, which is 53
  // too many for 32 bits, so it stops at the largest integer.
  const Case cases[] = {{100, 7, 170}, {25, 0, 25}, {0, 0, 0}, {2147483600, 10, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(MoneyManager::RewardTotal(c.base, c.kills), c.total) << c.base << " + " << c.kills;
}

TEST_F(Coins, TheResultRewardShowsTheTotalCreditsWholeCoinsAtOnceAndTheCounterFollowsTheirLanding) {
  struct Case {
    const char* what;
    bool win;
    int32_t base;
    const char* label;
    int flights;
  };
  // The label shows the full total, but only whole coins of ten are paid: 25 gives two flights and
  // 20 coins, and 9 gives none.
  const Case cases[] = {
      {"a win of 100", true, 100, "+100", 10},
      {"a win of 25: the 5 are not paid", true, 25, "+25", 2},
      {"a loss of 9 pays nothing", false, 9, "+9", 0},
      {"a loss of 40", false, 40, "+40", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new scene by hand, with 50 coins and a flight index of 0. Pointers from the
    // scene before are dead after this, so labels, icons and the HUD are made anew below. The test
    // framework's own TearDown then ends the last scene.
    TearDown();
    SetUp();
    TextLabel& rewardText = Label("Reward");
    Entity& rewardIcon = engine->CreateEntity("Reward Icon");
    rewardIcon.node().SetPosition({360, 640, 0});
    // The result panels' coin texts and icons live in the HUD.
    auto& hud = engine->CreateEntity("HUD").Add<UIManager>();
    (c.win ? hud.winMoneyText : hud.loseMoneyText) = &rewardText;
    (c.win ? hud.winMoneyIcon : hud.loseMoneyIcon) = &rewardIcon.node();
    (c.win ? money->winMoney : money->loseMoney) = c.base;
    Frames(1);
    // The scale is taken before the event, as the pop is measured against the icon at rest.
    const Vec3 iconScale = icon->localScale();

    (c.win ? GameManager::onWin : GameManager::onLose).Raise();
    const int32_t credited = c.flights * 10;
    EXPECT_EQ(rewardText.text(), c.label);
    EXPECT_EQ(flights->index, c.flights);
    EXPECT_EQ(money->gameMoney, 50 + credited);
    EXPECT_EQ(SA::SaveData->coins, 50 + credited);
    StandardAssets::SaveData onDisk;
    const auto bytes = AtomicFile::Read(SA::Hide::savePath());
    // Decode gives a true value when it fails, hence the negation. Reading the file itself shows
    // that the reward does not wait for a later save.
    ASSERT_TRUE(bytes && !StandardAssets::SaveFile::Decode(*bytes, onDisk)) << "the reward is written at once";
    EXPECT_EQ(onDisk.coins, 50 + credited);
    EXPECT_EQ(Shown(money->gameMoneyText), "50") << "the counter waits for the coins";
    if (c.flights > 0) ExpectVec(flights->movers[0]->start, {360, 640, 0});

    // Without a flight the text stays at 50, and the wait below would run out.
    if (c.flights == 0) continue;
    ASSERT_TRUE(StepUntil([&] { return Shown(money->gameMoneyText) != "50"; }, 1.0f));
    // The wait ends at the first change of the text, and by then the whole sum must be shown, not
    // the first ten of it.
    EXPECT_EQ(Shown(money->gameMoneyText), std::to_string(50 + credited)) << "the coins of one payment land together";
    EXPECT_GT(icon->localScale().x, iconScale.x) << "the counter pops as a coin lands";
  }
}

TEST_F(Coins, AKillFliesItsCoinFromTheEnemysPointOnScreen) {
  Entity& cameraEntity = engine->CreateEntity("Main Camera");
  cameraEntity.node().SetPosition({0, 10, -10});
  Camera& camera = cameraEntity.Add<Camera>();
  camera.isMain = true;
  Frames(1);
  const Vec3 enemy{1, 0, 20};
  money->GainMoney(15, enemy, true);
  // A kill is paid in full by a single flight, 50 + 15 = 65, without the rounding to tens that a
  // result reward has.
  EXPECT_EQ(money->gameMoney, 65);
  ASSERT_EQ(flights->index, 1);
  // The point given is in the world, and with the last argument true the flight starts at its
  // projection through the main camera.
  ExpectVec(flights->movers[0]->start, camera.WorldToScreenPoint(enemy));
  ExpectVec(flights->movers[0]->end, {600, 1200, 0});
}

TEST_F(Coins, WithoutCoinIconsACoinLandsAtOnce) {
  // The pool goes before the first frame, so the account never has flights to use and the text
  // changes within the call.
  engine->DestroyImmediate(flights->entity());
  Frames(1);
  money->GainMoney(10, {}, false);
  EXPECT_EQ(Shown(money->gameMoneyText), "60");
}

TEST_F(Coins, ARestoreSetsTheIndexToTheCarsPlacedWhateverWasBoughtBefore) {
  SA::SaveData->coins = 30;
  SA::SaveData->cars.Add(0);
  SA::SaveData->cars.Add(1);
  SA::SaveData->cars.Add(2);
  SA::SaveData->cars.Add(3);
  // The 9 stands for earlier purchases and must be replaced by the number of cars restored, not
  // added to it.
  money->addBtnSettings.btnIndex = 9;
  Frames(1);
  convoy->Load();
  EXPECT_EQ(money->addBtnSettings.btnIndex, 4);
  // Four cars make the next price the one at index 4. The 30 saved coins do not cover 57, so the
  // add button turns gray, while the restored cars allow a start.
  EXPECT_EQ(money->addBtnSettings.price, 57);
  EXPECT_EQ(Shown(money->btnMoneyText), "57");
  EXPECT_TRUE(addGray->activeSelf());
  EXPECT_TRUE(startNormal->activeSelf());
}

}  // namespace
