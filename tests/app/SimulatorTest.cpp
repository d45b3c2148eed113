// The level simulator: the same seed gives the same table on any number of
// threads, its figures are the samples' medians and shares, and a bad command
// line is one line and exit code 2.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Policy.h"
#include "app/Simulator.h"
#include "app/SimulatorChart.h"
#include "app/SimulatorTable.h"
#include "content/ResourceLoader.h"
#include "content/SceneData.h"
#include "garage/MoneyManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/math/KeyCurve.h"
#include "platform/render/PngFile.h"
#include "platform/storage/AtomicFile.h"
#include "support/Programs.h"
#include "support/TempDir.h"

namespace {

test::ProgramRun RunGame(const std::string& arguments) {
  return test::RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(IRONROAD_BINARY) + " " + arguments);
}

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

SimulatorOptions Options(std::vector<std::string_view> words) {
  const SimulatorOptions::Parsed parsed = SimulatorOptions::Parse(words);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  return parsed.options;
}

bool SameSample(const Simulator::Sample& a, const Simulator::Sample& b) {
  return a.policy == b.policy && a.run == b.run && a.level == b.level && a.won == b.won &&
         a.gameSeconds == b.gameSeconds && a.coinsAtStart == b.coinsAtStart && a.carsAffordable == b.carsAffordable &&
         a.coinsEarned == b.coinsEarned && a.carsLost == b.carsLost && a.bossReached == b.bossReached && a.hasBoss == b.hasBoss;
}

}  // namespace

// Every run is played on engines of its own with a seed of its own: one
// thread or three, the samples are the same, sample for sample, in the same
// order; and the runs of one seed are not copies of one another.
TEST(Simulator, TheSameSeedPlaysTheSameSamplesOnOneThreadOrThree) {
  for (const char* mode : {"", "--campaign"}) {
    SCOPED_TRACE(*mode != 0 ? mode : "per level");
    // Levels 2 and 3: the tutorial plays the same way every time.
    std::vector<std::string_view> words = {"--levels", "2-3", "--runs", "3", "--seed", "11", "--policy", "casual,careful"};
    if (*mode != 0) words.push_back(mode);
    SimulatorOptions options = Options(words);
    const std::string resources = std::string(IRONROAD_SOURCE_DIR) + "/resources";
    options.jobs = 1;
    const std::vector<Simulator::Sample> alone = Simulator::Play(options, resources);
    options.jobs = 3;
    const std::vector<Simulator::Sample> spread = Simulator::Play(options, resources);
    // A campaign plays a lost level again: one more sample for each loss.
    if (*mode != 0)
      ASSERT_GE(alone.size(), 2u * 3u * 2u) << "every run of both policies played both levels";
    else
      ASSERT_EQ(alone.size(), 2u * 3u * 2u) << "every run of both policies played both levels";
    ASSERT_EQ(spread.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) EXPECT_TRUE(SameSample(alone[i], spread[i])) << "sample " << i;
    bool runsDiffer = false;
    for (const Simulator::Sample& s : alone)
      runsDiffer = runsDiffer || (s.run > 0 && s.gameSeconds != alone[static_cast<size_t>(s.level - 2)].gameSeconds);
    EXPECT_TRUE(runsDiffer) << "the runs played with seeds of their own";
  }
}

// The command itself: the printed table and the CSV are byte for byte the same
// with --jobs 1 and --jobs 3, and the chart is a picture of the table.
TEST(Simulator, TheCommandPrintsTheSameTableWhateverTheJobs) {
  TempDir dir;
  const std::string common = "simulate --levels 1-2 --runs 3 --seed 5 --policy casual,idle";
  const test::ProgramRun one = RunGame(common + " --jobs 1 --csv " + dir.str() + "/one.csv");
  const test::ProgramRun three =
      RunGame(common + " --jobs 3 --csv " + dir.str() + "/three.csv --chart " + dir.str() + "/chart.png");
  ASSERT_EQ(one.code, 0) << one.output;
  ASSERT_EQ(three.code, 0) << three.output;
  // The last line is the time it took; the table comes before it.
  auto table = [](const std::string& output) { return output.substr(0, output.find("ironroad: simulate:")); };
  EXPECT_EQ(table(one.output), table(three.output));
  EXPECT_NE(table(one.output).find("casual      1     3"), std::string::npos) << one.output;
  EXPECT_NE(table(one.output).find("idle        2     3"), std::string::npos) << one.output;
  const auto a = AtomicFile::Read(dir.str() + "/one.csv");
  const auto b = AtomicFile::Read(dir.str() + "/three.csv");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(Lines(std::string(a->begin(), a->end())), 1 + 2 * 2) << "a heading and a row per policy and level";
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(PngFile::Read(dir.str() + "/chart.png", w, h, rgba));
  EXPECT_EQ(w, SimulatorChart::kWidth);
  EXPECT_EQ(h, SimulatorChart::kHeight);
}

TEST(Simulator, ABadCommandLineIsOneLineAndExitCodeTwo) {
  struct Case {
    const char* arguments;
    const char* named;  // the word the line must name
  };
  const Case cases[] = {
      {"simulate --levels 0-3 --runs 2", "--levels"},
      {"simulate --levels 4-2 --runs 2", "--levels"},
      {"simulate --levels 1-1001 --runs 2", "--levels"},
      {"simulate --levels one --runs 2", "--levels"},
      {"simulate --levels 1-2 --runs 0", "--runs"},
      {"simulate --levels 1-2", "--runs"},
      {"simulate --runs 2", "--levels"},
      {"simulate --levels 1-2 --runs 2 --policy reckless", "reckless"},
      {"simulate --levels 1-2 --runs 2 --policy casual,", "--policy"},
      {"simulate --levels 1-2 --runs 2 --jobs 0", "--jobs"},
      {"simulate --levels 1-2 --runs 2 --chart table.jpg", "--chart"},
      {"simulate --levels 1-2 --runs 2 --fast", "--fast"},
  };
  for (const Case& c : cases) {
    const test::ProgramRun r = RunGame(c.arguments);
    EXPECT_EQ(r.code, 2) << c.arguments << ": " << r.output;
    EXPECT_EQ(Lines(r.output), 1) << c.arguments << ": " << r.output;
    EXPECT_NE(r.output.find(c.named), std::string::npos) << c.arguments << ": " << r.output;
  }
}

// The table's figures from samples made by hand: the share of wins and of
// bosses reached, the median (of an even count: the mean of the middle two),
// the 90th percentile by nearest rank, and a level no run reached left blank.
TEST(SimulatorTable, FiguresAreTheSamplesMediansAndShares) {
  const SimulatorOptions options = Options({"--levels", "3-4", "--runs", "4", "--policy", "idle"});
  std::vector<Simulator::Sample> samples;
  const double seconds[] = {40.0, 10.0, 30.0, 20.0};
  for (int run = 0; run < 4; ++run) {
    Simulator::Sample s;
    s.run = run;
    s.level = 3;
    s.won = run != 1;
    s.gameSeconds = seconds[run];
    s.coinsEarned = 100 * (run + 1);
    s.coinsAtStart = 50;
    s.carsAffordable = run == 2 ? 4 : 1;
    s.carsLost = run == 3 ? 2 : 0;
    s.hasBoss = true;
    s.bossReached = run < 1;
    samples.push_back(s);
  }
  const std::vector<SimulatorTable::Row> rows = SimulatorTable::Rows(options, samples);
  ASSERT_EQ(rows.size(), 2u);
  const SimulatorTable::Row& r = rows[0];
  EXPECT_EQ(r.policy, "idle");
  EXPECT_EQ(r.runs, 4);
  EXPECT_DOUBLE_EQ(r.winRate, 0.75);
  EXPECT_DOUBLE_EQ(r.medianSeconds, 25.0);
  EXPECT_DOUBLE_EQ(r.p90Seconds, 40.0);
  EXPECT_DOUBLE_EQ(r.medianCoinsEarned, 250.0);
  EXPECT_DOUBLE_EQ(r.medianCoinsAtStart, 50.0);
  EXPECT_DOUBLE_EQ(r.medianCarsLost, 0.0);
  EXPECT_DOUBLE_EQ(r.medianCarsAffordable, 1.0);
  EXPECT_EQ(r.mostCarsAffordable, 4);
  EXPECT_DOUBLE_EQ(r.bossReached, 0.25);
  EXPECT_EQ(rows[1].level, 4);
  EXPECT_EQ(rows[1].runs, 0);

  const std::string text = SimulatorTable::Text(rows);
  EXPECT_NE(text.find("idle        3     4       75%      25.0   40.0           250              50          1.0            4        0.0           25%"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("idle        4     0         -         -      -"), std::string::npos) << text;
  const std::string csv = SimulatorTable::Csv(rows);
  EXPECT_NE(csv.find("idle,3,4,0.750,25.00,40.00,250.0,50.0,1.0,4,0.0,0.250\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("idle,4,0,,,,,,,,,\n"), std::string::npos) << csv;

  struct Percentile {
    std::vector<double> values;
    double share, expected;
  };
  const Percentile percentiles[] = {
      {{5.0}, 0.9, 5.0}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9.0}, {{3, 1, 2}, 0.5, 2.0}, {{4, 1, 3, 2}, 0.25, 1.0}};
  for (const Percentile& p : percentiles) EXPECT_DOUBLE_EQ(SimulatorTable::Percentile(p.values, p.share), p.expected);
  EXPECT_DOUBLE_EQ(SimulatorTable::Median({7.0, 1.0, 4.0}), 4.0);
}

// The cars a garage's coins pay for in a row: each at the curve's price (cut to
// a whole coin) from the grid's purchase index on, the coins falling with each.
TEST(Simulator, CarsAffordableBuyInARowAtTheRisingPrice) {
  const KeyCurve prices({{0, 20}, {1, 35}, {2, 45.9f}, {3, 58}});
  struct Case {
    int index, coins, cars;
  };
  const Case cases[] = {
      {0, 19, 0}, {0, 20, 1}, {0, 54, 1}, {0, 55, 2},  // 20, then 20 + 35
      {0, 100, 3}, {0, 157, 3}, {0, 158, 4},            // 20 + 35 + 45 (cut from 45.9), + 58
      {2, 44, 0}, {2, 103, 2}, {3, 174, 3},              // from a grid of two or three cars; the last price holds
      {0, -5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Simulator::CarsAffordable(prices, c.index, c.coins), c.cars) << "index " << c.index << ", " << c.coins;
  EXPECT_EQ(Simulator::CarsAffordable(KeyCurve::Constant(0, 1, 0), 0, 0), Simulator::kMostCarsCounted)
      << "free cars are counted up to the bound";
}

// A new player's first garage: the figure comes from the shipped price curve at
// an empty grid and the 50 coins a new save holds.
TEST(Simulator, ASamplesCarsAffordableAreTheGarages) {
  const SimulatorOptions options = Options({"--levels", "1", "--runs", "1", "--policy", "careful"});
  const std::string resources = std::string(IRONROAD_SOURCE_DIR) + "/resources";
  const std::vector<Simulator::Sample> samples = Simulator::Play(options, resources);
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].coinsAtStart, 50);
  KeyCurve prices;
  {
    Engine engine;
    ASSERT_EQ(ResourceLoader::LoadAll(resources), 0);
    // The coin manager alone, without the interface its fields name: those lines are not this test's.
    const Log::Sink previous = Log::SetSink([](Log::Level, std::string_view) {});
    for (const Template& t : SceneData::Of("Game").entities)
      if (t.name == "Money")
        if (const MoneyManager* money = engine.Instantiate(t).Get<MoneyManager>())
          prices = money->addBtnSettings.priceCurve;
    Log::SetSink(previous);
  }
  ASSERT_FALSE(prices.keys().empty());
  EXPECT_EQ(samples[0].carsAffordable, Simulator::CarsAffordable(prices, 0, 50));
  EXPECT_GE(samples[0].carsAffordable, 1) << "a new player can buy a first car";
}

// The chart draws each policy's line in its own colour at the height of its
// win rate: a policy that wins every level puts its colour on the top line of
// the upper panel, one that wins none on its bottom line.
TEST(SimulatorChart, EachPolicysLineSitsAtItsWinRate) {
  const SimulatorOptions options = Options({"--levels", "1-3", "--runs", "1", "--policy", "careful,idle"});
  std::vector<SimulatorTable::Row> rows;
  for (int p = 0; p < 2; ++p)
    for (int level = 1; level <= 3; ++level) {
      SimulatorTable::Row r;
      r.policy = options.policies[static_cast<size_t>(p)]->name;
      r.level = level;
      r.runs = 1;
      r.winRate = p == 0 ? 1.0 : 0.0;
      r.medianSeconds = 10.0 * level;
      rows.push_back(r);
    }
  const std::vector<uint8_t> rgba = SimulatorChart::Draw(options, rows);
  ASSERT_EQ(rgba.size(), size_t{SimulatorChart::kWidth} * SimulatorChart::kHeight * 4);
  // Counts the pixels of a colour in a band of rows.
  auto count = [&](SimulatorChart::Colour c, int fromRow, int toRow) {
    int n = 0;
    for (int y = fromRow; y <= toRow; ++y)
      for (int x = 0; x < SimulatorChart::kWidth; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * SimulatorChart::kWidth + x) * 4];
        n += p[0] == c.r && p[1] == c.g && p[2] == c.b ? 1 : 0;
      }
    return n;
  };
  const SimulatorChart::Colour winner = SimulatorChart::LineColour(0), loser = SimulatorChart::LineColour(1);
  // The upper panel spans rows 60 (100%) to 260 (0%).
  EXPECT_GT(count(winner, 57, 63), 500) << "the winner's line across the top";
  EXPECT_EQ(count(winner, 100, 250), 0);
  EXPECT_GT(count(loser, 257, 263), 500) << "the loser's line along the bottom";
  EXPECT_EQ(count(loser, 70, 220), 0);
}

// Faulty game data is named once, from a first load, not by each of the runs'
// engines, and the runs play on its fallbacks; without other trouble in the
// runs, nothing more is said.
TEST(Simulator, FaultyDataIsNamedOnceWhateverTheRuns) {
  TempDir dir;
  std::filesystem::copy(std::string(IRONROAD_SOURCE_DIR) + "/resources", dir.path() / "resources",
                        std::filesystem::copy_options::recursive);
  // The shipped settings with one field out of its bounds.
  const auto settings = AtomicFile::Read(dir.str() + "/resources/SettingsData.json");
  ASSERT_TRUE(settings);
  std::string text(settings->begin(), settings->end());
  const size_t at = text.find("\"fadeTime\": 0.375");
  ASSERT_NE(at, std::string::npos);
  dir.Write("resources/SettingsData.json", text.replace(at, 17, "\"fadeTime\": 1e39"));
  const test::ProgramRun r =
      RunGame("simulate --levels 1 --runs 3 --jobs 2 --policy idle --resources " + dir.str() + "/resources");
  ASSERT_EQ(r.code, 0) << r.output;
  const std::string fault = "otherSettings.fadeTime: expected a number";
  const size_t first = r.output.find(fault);
  ASSERT_NE(first, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(fault, first + 1), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("the runs play on the fallbacks named there"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("warnings and errors besides"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("idle        1     3"), std::string::npos) << r.output;
}
