#pragma once

// What the benchmarks that play the shipped game share: a data directory of
// their own holding a given save, and the game's scenes from the shipped data
// installed on an engine, on a 450 x 800 screen unless told.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "app/EngineSetup.h"
#include "content/ResourceLoader.h"
#include "framework/SaveData.h"
#include "framework/SaveFile.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/storage/AtomicFile.h"

// A fresh folder under the temporary directory, removed with it.
class BenchDataDir {
 public:
  explicit BenchDataDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("ironroad-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~BenchDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchDataDir(const BenchDataDir&) = delete;
  BenchDataDir& operator=(const BenchDataDir&) = delete;

  std::string str() const { return path_.string(); }
  // Writes the save the game will start from; false (the benchmark skipped) when it cannot.
  bool Save(const StandardAssets::SaveData& save, benchmark::State& state) const {
    if (AtomicFile::Replace((path_ / "save.data").string(), StandardAssets::SaveFile::Encode(save))) return true;
    state.SkipWithError("cannot write the save");
    return false;
  }

 private:
  std::filesystem::path path_;
};

// Loads the shipped data and installs the game on the engine with its data in
// `data`; false (the benchmark skipped) when the data has faults.
inline bool OpenShippedGame(Engine& engine, const BenchDataDir& data, benchmark::State& state, int width = 450,
                            int height = 800) {
  Screen::SetSize(width, height);
  if (ResourceLoader::LoadAll(std::string(IRONROAD_SOURCE_DIR) + "/resources") != 0) {
    state.SkipWithError("the shipped data has faults");
    return false;
  }
  EngineSetup::Install(engine, data.str());
  return true;
}

// The level the whole-level benchmarks play: IRONROAD_BENCH_LEVEL, else the
// last one, which holds the most enemies.
inline int BenchLevel() {
  const char* v = std::getenv("IRONROAD_BENCH_LEVEL");
  return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : 12;
}

// A save on BenchLevel() with a strong convoy, so the autopilot wins it.
inline StandardAssets::SaveData BusiestLevelSave() {
  StandardAssets::SaveData save;
  save.level = BenchLevel() - 1;
  for (int32_t car : {4, 4, 4, 3, 3, 2, 2, 1}) save.cars.Add(car);
  return save;
}
