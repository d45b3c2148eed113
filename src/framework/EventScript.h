#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/services/EventFields.h"

namespace StandardAssets {

// The one gateway from the game to the analytics client and the social SDK. It
// also times each level in real time and writes every event it sends to the log
// as a readable block. Lives on the persistent boot entity.
class EventScript : public Behaviour {
 public:
  // A parameter map: text keys to whole numbers or texts, in insertion order.
  class Params {
   public:
    void Add(std::string key, int64_t value) { entries_.emplace_back(std::move(key), value); }
    void Add(std::string key, int value) { entries_.emplace_back(std::move(key), static_cast<int64_t>(value)); }
    void Add(std::string key, std::string value) { entries_.emplace_back(std::move(key), std::move(value)); }
    void Add(std::string key, const char* value) { entries_.emplace_back(std::move(key), std::string(value)); }
    const std::vector<EventField>& entries() const { return entries_; }
    // Room for n entries, so a map filled again after Clear allocates nothing.
    void Reserve(size_t n) { entries_.reserve(n); }
    void Clear() { entries_.clear(); }
    // The value under key as text ("" when absent).
    std::string Text(std::string_view key) const;
    static std::string ToText(const EventValue& v);

   private:
    std::vector<EventField> entries_;
  };

  static inline SceneSingleton<EventScript> eventScript;
  // Write the debug block for each event.
  static inline bool debug = true;

  static void LevelStart(const Params& infos);
  static void LevelStart(const std::string& eventName);
  // Adds "time" to infos, then sends them.
  static void LevelEnd(Params& infos);
  static void LevelEnd(int level, bool win);
  static void CustomEvent(const std::string& eventName, const Params& infos);
  static void CustomEvent(const std::string& eventName);
  // Empties the run events SA::onStart and SA::onEnd.
  static void NextScene();

  // prefix followed by number written with at least four digits ("levelStart_0007").
  static std::string PaddedName(std::string_view prefix, int number);
  // The block written to the log for an event.
  static std::string DebugBlock(std::string_view header, const Params* infos);
  // The same block, in place of what `out` held.
  static void WriteDebugBlock(std::string& out, std::string_view header, const Params* infos);

  bool timerRunning() const { return startCountLevelTime_; }
  float levelTime() const { return levelTime_; }

 protected:
  void Awake() override;
  // Counts the level timer in unscaled time, after every Update.
  void LateUpdate() override;

 private:
  static void RestartTimer();
  static float StopTimer();
  static void WriteDebug(std::string_view header, const Params* infos);

  bool startCountLevelTime_ = false;
  float levelTime_ = 0.0f;
  std::string debugText_;  // the last debug block, kept for its room
};

}  // namespace StandardAssets
