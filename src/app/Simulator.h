#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/SimulatorOptions.h"

class KeyCurve;
struct Policy;

// Plays levels many times, headless, with the autopilot under a policy, and
// keeps how each level went. A run is one player: a new save, the levels
// played in order as the policy plays them, with a seed of its own (drawn from
// --seed and the run's number), so a run plays the same wherever and whenever
// it is played.
//
// Per level (the default), a run first plays from a new player's save until it
// reaches the last level asked for, keeping the save it had as each level
// opened; then each level from the first to the last is played once more, on
// its own engine, from that save and with a seed drawn from the run's and the
// level's. A level the run did not reach (a run stops after kMostAttempts
// losses of one level, or a level that takes more than kMostFrames) is left out
// of its rows. --campaign keeps the levels of the one sequence instead: from a
// new player's save every attempt at the levels asked for, retries of a lost
// level included (the levels before the first are played and not kept).
//
// Runs are spread over threads, each run on engines of its own (every engine
// holds all its state) and in a data directory of its own under the system's
// temporary folder; samples come back in the order of policy, run and level,
// whatever the number of threads.
class Simulator {
 public:
  // Attempts at one level before a run gives up on it.
  static constexpr int kMostAttempts = 10;
  // Frames one level may take (ten minutes of game time).
  static constexpr int64_t kMostFrames = 36000;

  // One level played once.
  struct Sample {
    int policy = 0;  // index into the options' policies
    int run = 0;
    int level = 0;
    bool won = false;
    double gameSeconds = 0.0;  // from start to the result
    int coinsAtStart = 0;      // as the level's garage opened
    int carsAffordable = 0;    // cars those coins buy in a row as the garage opens (CarsAffordable)
    int coinsEarned = 0;       // from the run's start to the result, reward included
    int carsLost = 0;
    bool bossReached = false;  // the boss was shown
    bool hasBoss = false;      // the level has one
  };

  // CarsAffordable stops counting here: a 5 by 4 grid holds ten cars.
  static constexpr int kMostCarsCounted = 20;

  // The cars `coins` pay for one after another at the rising price: the price
  // curve at purchase index `index`, then at index + 1, and so on, each price
  // truncated as the garage truncates it; at most kMostCarsCounted.
  static int CarsAffordable(const KeyCurve& priceCurve, int index, int coins);

  // The seed of run `run` for --seed `seed`, and of a level played from its save.
  static uint32_t RunSeed(uint32_t seed, int run);
  static uint32_t LevelSeed(uint32_t runSeed, int level);

  // Plays every run of every policy with `jobs` threads (0: one per core).
  static std::vector<Sample> Play(const SimulatorOptions& options, const std::string& resources);

  // The command: plays, prints the table to out, writes the CSV and the chart
  // when asked. Returns the exit code (1 when a file could not be written).
  static int Run(const SimulatorOptions& options, const std::string& resources, std::FILE* out, std::FILE* err);

  // One run of one policy: its samples of the levels asked for.
  static std::vector<Sample> PlayRun(const SimulatorOptions& options, int policy, int run, const std::string& resources);
};
