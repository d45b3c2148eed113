#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Policy;

// What `ironroad simulate` was asked for: the levels, the runs, the policies
// that play them and where the table goes.
struct SimulatorOptions {
  int firstLevel = 0;  // --levels FIRST-LAST (a single number plays one level)
  int lastLevel = 0;
  int runs = 0;        // --runs N: runs of each policy
  uint32_t seed = 1;   // --seed S: run i plays with a seed drawn from S and i
  std::vector<const Policy*> policies;  // --policy a,b,c; careful when not given
  bool campaign = false;  // --campaign: the levels in one sequence from a new player's save
  int jobs = 0;           // --jobs J; 0: one per core
  std::string csvPath;    // --csv FILE
  std::string chartPath;  // --chart FILE.png
  std::string resourcesDirectory;  // --resources DIR, as for the game

  struct Parsed;
  // The words after `simulate`.
  static Parsed Parse(std::span<const std::string_view> words);
  // The lines --help shows for the command.
  static std::string Usage();
};

struct SimulatorOptions::Parsed {
  SimulatorOptions options;
  std::string error;  // one line naming the word that is wrong; empty when good
  bool ok() const { return error.empty(); }
};
