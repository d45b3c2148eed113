/*
 * Plays the game without a window under automatic policies and reports how the levels went. Run
 * loads the data once to report its faults, then Play spreads every pairing of policy and run over
 * worker threads, and the samples become a table, with a CSV file and a chart on request. Each
 * PlayRun either records one continuous campaign or first collects a save at each wanted level and
 * then plays each of those once. Both go through PlayOnEngine, whose listeners take the
 * measurements and decide when to stop. Seeds are derived from the run and level numbers, not from
 * the order in which threads pick up work.
 */
#include "app/Simulator.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "app/Autopilot.h"
#include "app/EngineSetup.h"
#include "app/HeadlessLoop.h"
#include "app/Policy.h"
#include "app/SimulatorChart.h"
#include "app/SimulatorTable.h"
#include "content/ResourceLoader.h"
#include "framework/SA.h"
#include "framework/SaveFile.h"
#include "garage/MoneyManager.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Random.h"
#include "platform/storage/AtomicFile.h"

using StandardAssets::SA;

namespace {

// A 64-bit mix (splitmix64's finaliser): nearby inputs give unrelated seeds.
uint32_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  // Keeps bits 16 to 47 of the mixed value.
  return static_cast<uint32_t>((x ^ (x >> 31)) >> 16);
}

// What one engine's play hears: a level's scene coming up (with its number) and a
// level's result; each returns false to end that play there.
struct Listeners {
  // Both must be set before PlayOnEngine, which calls them without checking.
  std::function<bool(int level)> levelStart;
  std::function<bool(const Autopilot::LevelResult&)> result;
};

// One engine playing from a save (none: a new player) in its own data
// directory, removed afterwards, until a listener ends it or a level outlasts
// the simulator's bound.
void PlayOnEngine(const std::string& resources, const std::filesystem::path& directory,
                 const std::vector<uint8_t>* save, uint32_t seed, const Policy& policy, const Listeners& listeners) {
  // Clears what an earlier play left, since a save found there would be continued from. Errors are
  // dropped here and at the final removal.
  std::error_code ec;
  std::filesystem::remove_all(directory, ec);
  std::filesystem::create_directories(directory, ec);
  {
    // The inner block destroys the engine and the pilot before their directory is removed.
    Engine engine;
    Random::Seed(seed);
    Screen::SetSize(450, 800);
    ResourceLoader::LoadAll(resources);
    SA::Hide::SetDataDirectory(directory.string());
    // Needs the data directory set just above for its path, and comes before the engine is set up
    // and stepped so that play starts from this save.
    if (save != nullptr) AtomicFile::Replace(SA::Hide::savePath(), *save);
    EngineSetup::Install(engine, directory.string());
    InputSystem& input = InputSystem::Install(engine);
    // The pilot gets a seed of its own: seed 5 is turned into 11 before mixing, so its choices do
    // not reuse the number given to the game's Random.
    Autopilot pilot(std::numeric_limits<int>::max(), policy, Mix(uint64_t{seed} << 1 | 1));
    bool ended = false;
    int64_t framesThisLevel = 0;
    // Once the play has ended the listener is not asked again, so nothing more is recorded and a
    // later true cannot revive it.
    pilot.onLevelStart = [&](int level) { ended = ended || !listeners.levelStart(level); };
    pilot.onLevel = [&](const Autopilot::LevelResult& r) {
      framesThisLevel = 0;
      ended = ended || !listeners.result(r);
    };
    // The count restarts with each result, so the bound applies to one attempt, not to the whole
    // play. An attempt that reaches it ends the play without a result, and so without a sample.
    while (framesThisLevel < Simulator::kMostFrames) {
      pilot.BeforeStep(engine, input);
      // Tested between the two calls, so a play ended in BeforeStep does not run another frame.
      if (ended) break;
      engine.Step(HeadlessLoop::kStepSeconds);
      ++framesThisLevel;
    }
  }
  std::filesystem::remove_all(directory, ec);
}

// What the coins buy as a level's scene comes up: the game's price curve from the
// purchase index the garage will set, the cars of the save it restores.
int CarsAffordableNow() {
  const auto& save = SA::SaveData.value();
  const MoneyManager* money = MoneyManager::scr.get();
  if (save == nullptr || money == nullptr) return 0;
  return Simulator::CarsAffordable(money->addBtnSettings.priceCurve, save->cars.Count(), save->coins);
}

Simulator::Sample SampleOf(const Autopilot::LevelResult& r, int policy, int run, int level, int carsAffordable) {
  Simulator::Sample s;
  s.carsAffordable = carsAffordable;
  s.policy = policy;
  s.run = run;
  s.level = level;
  s.won = r.won;
  s.gameSeconds = r.gameSeconds;
  s.coinsAtStart = r.coinsBefore;
  // Earnings count from the coins held when the run began, while coinsAtStart keeps the earlier
  // figure from before it.
  s.coinsEarned = r.coinsAfter - r.coinsAtRun;
  // Ending with more cars than the run began with counts as no loss: 3 at the start and 4 left
  // gives 0.
  s.carsLost = std::max(r.carsAtRun - r.carsLeft, 0);
  s.bossReached = r.frames.boss > 0;
  s.hasBoss = r.hasBoss;
  return s;
}

// Counts the losses of the level being played; false once it has been lost
// too often to go on.
struct Attempts {
  int level = 0;
  int lost = 0;
  bool Count(const Autopilot::LevelResult& r) {
    // A different level starts a fresh count, and a win clears it, so only losses in a row on one
    // level add up. With a limit of 3, the third such loss returns false.
    if (r.level != level) {
      level = r.level;
      lost = 0;
    }
    lost = r.won ? 0 : lost + 1;
    return lost < Simulator::kMostAttempts;
  }
};

}  // namespace

int Simulator::CarsAffordable(const KeyCurve& priceCurve, int index, int coins) {
  MoneyManager::AddButtonSettings button;
  button.priceCurve = priceCurve;
  button.btnIndex = index;
  int cars = 0;
  // Every purchase moves the index on, so the next price is read further along the curve. With
  // prices 10, 20 and 30 and 45 coins, 35 and then 15 are left, the third is too dear, and the
  // answer is 2. The cap ends the loop even where the price is zero.
  for (int left = coins; cars < kMostCarsCounted; ++cars, ++button.btnIndex) {
    const int price = button.CalculatePrice();
    if (price > left) break;
    left -= price;
  }
  return cars;
}

// The seed fills the upper 32 bits and the run the lower, so no two pairs feed the mix the same
// input.
uint32_t Simulator::RunSeed(uint32_t seed, int run) { return Mix(uint64_t{seed} << 32 | static_cast<uint32_t>(run)); }

uint32_t Simulator::LevelSeed(uint32_t runSeed, int level) {
  return Mix(uint64_t{runSeed} << 32 ^ (static_cast<uint64_t>(level) * 0x632be59bd9b4e019ull));
}

std::vector<Simulator::Sample> Simulator::PlayRun(const SimulatorOptions& o, int policyIndex, int run,
                                                  const std::string& resources) {
  const Policy& policy = *o.policies[static_cast<size_t>(policyIndex)];
  const uint32_t seed = RunSeed(o.seed, run);
  // Process, policy and run together keep concurrent plays out of each other's folders, which
  // relies on the policies in one call having distinct names.
  const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                          ("ironroad-simulate-" + std::to_string(::getpid()) + "-" + policy.name + "-" +
                                           std::to_string(run));
  std::vector<Sample> samples;
  Attempts attempts;
  int affordable = 0;  // at the start of the level being played
  if (o.campaign) {
    Listeners campaign;
    campaign.levelStart = [&](int level) {
      // Taken as the level opens, before the garage spends anything, and kept until the result
      // arrives. A retry that opens the level again refreshes it.
      affordable = CarsAffordableNow();
      return level <= o.lastLevel;
    };
    campaign.result = [&](const Autopilot::LevelResult& r) {
      // Levels before firstLevel are played to get there but not recorded.
      if (r.level >= o.firstLevel && r.level <= o.lastLevel)
        samples.push_back(SampleOf(r, policyIndex, run, r.level, affordable));
      // Count comes first so that it sees every result. The campaign ends when a level has used up
      // its attempts or the last level is won; a lost last level is tried again.
      return attempts.Count(r) && !(r.won && r.level >= o.lastLevel);
    };
    PlayOnEngine(resources, directory, nullptr, seed, policy, campaign);
    return samples;
  }
  // The way there: the save of each level asked for, as the run first opens it.
  std::map<int, std::vector<uint8_t>> starts;
  Listeners pass;
  pass.levelStart = [&](int level) {
    // Only the first opening is kept, so a retry does not replace the save with a later one. For
    // levels 3 to 5 this stores 3, 4 and 5 and stops as 5 opens, without playing it. A run stuck
    // on 4 never stores 5, which then has no sample.
    if (level >= o.firstLevel && !starts.contains(level) && SA::SaveData.value() != nullptr)
      starts[level] = StandardAssets::SaveFile::Encode(*SA::SaveData.value());
    return level < o.lastLevel;
  };
  pass.result = [&](const Autopilot::LevelResult& r) { return attempts.Count(r); };
  PlayOnEngine(resources, directory, nullptr, seed, policy, pass);
  for (const auto& [level, save] : starts) {
    Listeners once;
    once.levelStart = [&](int) {
      affordable = CarsAffordableNow();
      return true;
    };
    once.result = [&, level = level](const Autopilot::LevelResult& r) {
      samples.push_back(SampleOf(r, policyIndex, run, level, affordable));
      // One result is enough, won or lost: each stored level gives at most one sample.
      return false;
    };
    PlayOnEngine(resources, directory, &save, LevelSeed(seed, level), policy, once);
  }
  return samples;
}

std::vector<Simulator::Sample> Simulator::Play(const SimulatorOptions& o, const std::string& resources) {
  const int work = static_cast<int>(o.policies.size()) * o.runs;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int jobs = std::clamp(o.jobs > 0 ? o.jobs : cores, 1, std::max(work, 1));
  // One slot for each job, sized before the threads start. Workers write to different slots and
  // need no lock, and joining the slots in index order makes the result independent of which
  // thread finished first.
  std::vector<std::vector<Sample>> done(static_cast<size_t>(work));
  std::atomic<int> next{0};
  auto worker = [&] {
    // The atomic counter hands out each index once. With 10 runs, index 23 is policy 2, run 3.
    // With no runs there is no work, so the division is never reached.
    for (int i = next++; i < work; i = next++)
      done[static_cast<size_t>(i)] = PlayRun(o, i / o.runs, i % o.runs, resources);
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  std::vector<Sample> samples;
  for (const std::vector<Sample>& run : done) samples.insert(samples.end(), run.begin(), run.end());
  return samples;
}

int Simulator::Run(const SimulatorOptions& o, const std::string& resources, std::FILE* out, std::FILE* err) {
  const auto start = std::chrono::steady_clock::now();
  // The data's faults are said once, from a first load. The runs' engines load
  // it again in silence; any other warning or error of theirs (a temporary
  // save's trouble, say) is counted, and the first said, in one line after.
  std::vector<std::string> dataLines;
  // Swapped out for a moment only to get hold of the current sink, which the next one forwards to.
  Log::Sink previous = Log::SetSink(nullptr);
  Log::SetSink([&](Log::Level level, std::string_view line) {
    dataLines.emplace_back(line);
    previous(level, line);
  });
  int faults = 0;
  {
    Engine first;
    faults = ResourceLoader::LoadAll(resources);
  }
  if (faults > 0)
    std::fprintf(err,
                 "ironroad: %d %s of the game's data in %s had faults (see the lines above); the runs play on the "
                 "fallbacks named there\n",
                 faults, faults == 1 ? "file" : "files", resources.c_str());
  std::mutex heard;
  int lines = 0;
  std::string firstLine;
  Log::SetSink([&](Log::Level level, std::string_view line) {
    if (level != Log::Level::Warning && level != Log::Level::Error) return;
    // Read without the lock because the list no longer changes once the workers start; the lock
    // covers the count and the first line, which they share.
    if (std::find(dataLines.begin(), dataLines.end(), line) != dataLines.end()) return;
    const std::lock_guard<std::mutex> hold(heard);
    if (lines++ == 0) firstLine = line;
  });
  const std::vector<Sample> samples = Play(o, resources);
  // Put back before returning, since the counting sink refers to locals of this call.
  Log::SetSink(previous);
  if (lines > 0)
    std::fprintf(err, "ironroad: simulate: the runs logged %d warnings and errors besides the data's, the first: %s\n",
                 lines, firstLine.c_str());
  const std::vector<SimulatorTable::Row> rows = SimulatorTable::Rows(o, samples);
  std::fputs(SimulatorTable::Text(rows).c_str(), out);
  std::fflush(out);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(err, "ironroad: simulate: %zu levels played in %.1f s\n", samples.size(), seconds);
  int code = 0;
  std::string error;
  // The CSV and the chart are tried independently: a failure of either gives code 1, but the first
  // does not prevent the second.
  if (!o.csvPath.empty()) {
    const std::string csv = SimulatorTable::Csv(rows);
    if (!AtomicFile::Replace(o.csvPath, std::string_view(csv), &error)) {
      std::fprintf(err, "ironroad: the table cannot be written to %s: %s\n", o.csvPath.c_str(), error.c_str());
      code = 1;
    }
  }
  if (!o.chartPath.empty() && !SimulatorChart::Write(o.chartPath, o, rows, &error)) {
    std::fprintf(err, "ironroad: the chart cannot be written to %s: %s\n", o.chartPath.c_str(), error.c_str());
    code = 1;
  }
  return code;
}
