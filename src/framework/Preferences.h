#pragma once

#include <array>
#include <cstddef>
#include <string>

class Engine;

namespace StandardAssets {

// The player's own switches: sound effects, the music and haptics. They live
// beside the save, in their own file (PreferencesFile), so the save record keeps
// its format; each engine has one set, all on until Load reads the file.
//
// A switch takes effect on the engine it belongs to: the mixer's effects and
// music switches and the haptics service's switch follow it, for those of them
// the engine has. A mixer added later is given them with Apply before it opens
// its device, so a tune switched off never starts.
class Preferences {
 public:
  enum class Switch { sound, music, haptics };
  static constexpr std::size_t kSwitchCount = 3;
  static constexpr std::array<Switch, kSwitchCount> kSwitches{Switch::sound, Switch::music, Switch::haptics};
  using Values = std::array<bool, kSwitchCount>;  // by Switch
  static constexpr Values kDefaults{true, true, true};

  // The switch's name in the file and in the template data ("sound", "music", "haptics").
  static const char* Name(Switch s);

  // The engine's preferences.
  static Preferences& Of(Engine& engine);

  bool on(Switch s) const { return values_[static_cast<std::size_t>(s)]; }
  const Values& values() const { return values_; }
  // Where the switches are written; empty until Load.
  const std::string& path() const { return path_; }

  // Reads the file in the data directory, then applies what it holds. A
  // missing file means every switch on; an unusable one too, with one warning.
  void Load(const std::string& dataDirectory);
  // Sets one switch, applies it at once and writes the file (once Load has
  // chosen one). A failed write logs one line; the switch holds for this run.
  void Set(Switch s, bool on);
  // Hands every switch to the engine's mixer and haptics, those it has.
  void Apply() const;

 private:
  Engine* engine_ = nullptr;
  Values values_ = kDefaults;
  std::string path_;
};

}  // namespace StandardAssets
