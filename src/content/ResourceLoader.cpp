#include "content/ResourceLoader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>

#include "framework/ServiceSettings.h"
#include "framework/SettingsData.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace fs = std::filesystem;
using nlohmann::json;
using StandardAssets::ServiceSettings;
using StandardAssets::SettingsData;

namespace {

// Reads fields of one JSON file, remembering the first fault as
// "<file>: <field>: expected <what>". Absent fields keep their defaults.
class Fields {
 public:
  explicit Fields(std::string file) : file_(std::move(file)) {}

  bool ok() const { return fault_.empty(); }
  const std::string& fault() const { return fault_; }
  void Fail(const std::string& field, const std::string& expected) {
    if (fault_.empty()) fault_ = file_ + ": " + field + ": expected " + expected;
  }

  const json* Object(const json& parent, const char* key, const std::string& path) {
    auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (!it->is_object()) {
      Fail(path, "an object");
      return nullptr;
    }
    return &*it;
  }
  void Bool(const json& o, const char* key, const std::string& path, bool& out) {
    if (auto it = o.find(key); it != o.end()) {
      if (it->is_boolean())
        out = it->get<bool>();
      else
        Fail(path + "." + key, "true or false");
    }
  }
  void Number(const json& o, const char* key, const std::string& path, float& out) {
    if (auto it = o.find(key); it != o.end()) {
      if (it->is_number())
        out = it->get<float>();
      else
        Fail(path + "." + key, "a number");
    }
  }
  void Text(const json& o, const char* key, const std::string& path, std::string& out) {
    if (auto it = o.find(key); it != o.end()) {
      if (it->is_string())
        out = it->get<std::string>();
      else
        Fail(path + "." + key, "a text");
    }
  }
  void Colour(const json& o, const char* key, const std::string& path, Rgba& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (!it->is_array() || (it->size() != 3 && it->size() != 4)) {
      Fail(path + "." + key, "[r, g, b] or [r, g, b, a] with channels in 0..1");
      return;
    }
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_number()) {
        Fail(path + "." + key, "numbers in 0..1");
        return;
      }
      c[i] = (*it)[i].get<float>();
    }
    out = Rgba(c[0], c[1], c[2], c[3]);
  }
  // An enumeration written by value name.
  template <class E, size_t N>
  void Enum(const json& o, const char* key, const std::string& path, E& out, const std::pair<const char*, E> (&names)[N]) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (it->is_string())
      for (const auto& [name, value] : names)
        if (it->get<std::string>() == name) {
          out = value;
          return;
        }
    std::string expected = "one of";
    for (size_t i = 0; i < N; ++i) expected += std::string(i ? ", \"" : " \"") + names[i].first + "\"";
    Fail(path + "." + key, expected);
  }

 private:
  std::string file_;
  std::string fault_;
};

// Parses a file; nothing when it is missing, and a logged error when it is not JSON.
std::optional<json> ReadJson(const fs::path& path, const std::string& shownName, int& malformed) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::ifstream in(path);
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error(shownName + ": expected a JSON object");
    ++malformed;
    return std::nullopt;
  }
  return doc;
}

void LoadSettings(const fs::path& dir, int& malformed) {
  const std::string shown = "resources/SettingsData.json";
  auto doc = ReadJson(dir / "SettingsData.json", shown, malformed);
  if (!doc) return;
  SettingsData s;
  Fields f(shown);
  using Build = SettingsData::ReleaseSettings::BuildType;
  using LoadingType = SettingsData::LoadSettings::LoadingType;
  using LoadingStyle = SettingsData::LoadSettings::LoadingStyle;
  static const std::pair<const char*, Build> builds[] = {{"release", Build::release}, {"development", Build::development}};
  static const std::pair<const char*, LoadingType> types[] = {{"directly", LoadingType::directly}, {"async", LoadingType::async}};
  static const std::pair<const char*, LoadingStyle> styles[] = {{"black", LoadingStyle::black},
                                                                {"loadingScreen", LoadingStyle::loadingScreen}};
  if (const json* r = f.Object(*doc, "releaseSettings", "releaseSettings")) {
    f.Enum(*r, "buildType", "releaseSettings", s.releaseSettings.buildType, builds);
    f.Text(*r, "privacyPolicyTitle", "releaseSettings", s.releaseSettings.privacyPolicyTitle);
    f.Text(*r, "privacyPolicyURL", "releaseSettings", s.releaseSettings.privacyPolicyURL);
    f.Text(*r, "privacyPolicyDescription", "releaseSettings", s.releaseSettings.privacyPolicyDescription);
  }
  if (const json* l = f.Object(*doc, "loadSettings", "loadSettings")) {
    f.Bool(*l, "loadSaveData", "loadSettings", s.loadSettings.loadSaveData);
    f.Enum(*l, "loadingType", "loadSettings", s.loadSettings.loadingType, types);
    f.Enum(*l, "loadingStyle", "loadSettings", s.loadSettings.loadingStyle, styles);
    f.Colour(*l, "loadingColor", "loadSettings", s.loadSettings.loadingColor);
  }
  if (const json* o = f.Object(*doc, "otherSettings", "otherSettings")) {
    f.Bool(*o, "haptics", "otherSettings", s.otherSettings.haptics);
    f.Number(*o, "fadeTime", "otherSettings", s.otherSettings.fadeTime);
    f.Number(*o, "timeDistance", "otherSettings", s.otherSettings.timeDistance);
    f.Number(*o, "imageFadeInTime", "otherSettings", s.otherSettings.imageFadeInTime);
  }
  if (const json* u = f.Object(*doc, "uiSettings", "uiSettings")) {
    f.Text(*u, "levelText", "uiSettings", s.uiSettings.levelText);
    f.Bool(*u, "includeCurrentLevel", "uiSettings", s.uiSettings.includeCurrentLevel);
    f.Text(*u, "levelCompletedText", "uiSettings", s.uiSettings.levelCompletedText);
    f.Text(*u, "levelFailedText", "uiSettings", s.uiSettings.levelFailedText);
  }
  if (!f.ok()) {
    Log::Error(f.fault() + "; the settings defaults are used");
    ++malformed;
    return;
  }
  Resources::Add<SettingsData>("SettingsData", std::move(s));
}

void LoadServices(const fs::path& dir, int& malformed) {
  const std::string shown = "resources/ServiceSettings.json";
  auto doc = ReadJson(dir / "ServiceSettings.json", shown, malformed);
  if (!doc) return;
  ServiceSettings s;
  Fields f(shown);
  f.Text(*doc, "socialAppId", "", s.socialAppId);
  if (!f.ok()) {
    Log::Error(f.fault());
    ++malformed;
    return;
  }
  Resources::Add<ServiceSettings>("ServiceSettings", std::move(s));
}

}  // namespace

int ResourceLoader::LoadAll(const std::string& directory) {
  int malformed = 0;
  fs::path dir(directory);
  LoadSettings(dir, malformed);
  LoadServices(dir, malformed);
  return malformed;
}
