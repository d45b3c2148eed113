#include "app/SaveTool.h"

#include <array>
#include <charconv>
#include <optional>
#include <ostream>
#include <vector>

#include "framework/SaveData.h"
#include "framework/SaveFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"

using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace {

constexpr int kDone = 0;
constexpr int kFileFault = 1;
constexpr int kUsage = 2;

// The car types by value, as the save file stores them.
constexpr std::array<std::string_view, 6> kCarTypes = {"MachineGun", "MachineGun2", "FlameThrower",
                                                       "Rocket",     "Plasma",      "empty"};

std::string CarName(int32_t value) {
  if (value >= 0 && value < static_cast<int32_t>(kCarTypes.size())) return std::string(kCarTypes[static_cast<size_t>(value)]);
  return std::to_string(value);  // a value outside the enumeration, shown as it is stored
}

std::string Quote(std::string_view s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

void PrintJson(const SaveData& r, std::ostream& out) {
  out << "{\n"
      << "  \"privacyPolicyAccepted\": " << (r.privacyPolicyAccepted ? "true" : "false") << ",\n"
      << "  \"levelStarts\": " << r.levelStarts << ",\n"
      << "  \"level\": " << r.level << ",\n"
      << "  \"coins\": " << r.coins << ",\n"
      << "  \"levelLost\": " << (r.levelLost ? "true" : "false") << ",\n"
      << "  \"cars\": [";
  for (int32_t i = 0; i < r.cars.Count(); ++i) out << (i ? ", " : "") << Quote(CarName(r.cars[i]));
  out << "],\n"
      << "  \"carsCapacity\": " << r.cars.items().size() << ",\n"
      << "  \"carsVersion\": " << r.cars.version() << "\n"
      << "}\n";
}

std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

// Applies one key=value; an error message when it is not acceptable.
std::optional<std::string> Apply(std::string_view assignment, SaveData& r) {
  size_t eq = assignment.find('=');
  if (eq == std::string_view::npos) return "expected key=value, got \"" + std::string(assignment) + "\"";
  std::string_view key = assignment.substr(0, eq);
  std::string_view value = assignment.substr(eq + 1);
  auto badValue = [&](const char* expected) {
    return std::string(key) + ": expected " + expected + ", got \"" + std::string(value) + "\"";
  };
  if (key == "level" || key == "coins" || key == "levelStarts") {
    auto v = ParseInt(value);
    if (!v) return badValue("a whole number");
    (key == "level" ? r.level : key == "coins" ? r.coins : r.levelStarts) = *v;
    return std::nullopt;
  }
  if (key == "levelLost" || key == "privacyPolicyAccepted") {
    auto v = ParseBool(value);
    if (!v) return badValue("true or false");
    (key == "levelLost" ? r.levelLost : r.privacyPolicyAccepted) = *v;
    return std::nullopt;
  }
  if (key == "cars") {
    std::vector<int32_t> cars;
    while (!value.empty()) {
      size_t comma = value.find(',');
      std::string_view name = value.substr(0, comma);
      size_t at = 0;
      while (at < kCarTypes.size() && kCarTypes[at] != name) ++at;
      if (at == kCarTypes.size()) {
        std::string names;
        for (auto n : kCarTypes) names += (names.empty() ? "" : ", ") + std::string(n);
        return "cars: unknown car type \"" + std::string(name) + "\" (one of " + names + ")";
      }
      cars.push_back(static_cast<int32_t>(at));
      value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    // Changed as the game changes it: cleared, then one add a car.
    r.cars.Clear();
    for (int32_t c : cars) r.cars.Add(c);
    return std::nullopt;
  }
  return "unknown key \"" + std::string(key) +
         "\" (level, coins, levelStarts, levelLost, privacyPolicyAccepted, cars)";
}

// Reads the record at path: the defaults when there is no file. False (with
// the reason printed) when the file cannot be read.
bool Load(const std::string& path, SaveData& record, bool& exists, std::ostream& err) {
  exists = AtomicFile::Exists(path);
  if (!exists) return true;
  std::string error;
  auto bytes = AtomicFile::Read(path, &error);
  if (!bytes) {
    err << "ironroad: " << path << ": " << error << "\n";
    return false;
  }
  if (auto problem = SaveFile::Decode(*bytes, record)) {
    err << "ironroad: " << path << " is not a readable save file: " << problem->message << " at byte "
        << problem->offset << "\n";
    return false;
  }
  return true;
}

int Write(const std::string& path, const SaveData& record, std::ostream& err) {
  std::string error;
  if (!AtomicFile::Replace(path, SaveFile::Encode(record), &error)) {
    err << "ironroad: cannot write " << path << ": " << error << "\n";
    return kFileFault;
  }
  return kDone;
}

}  // namespace

int SaveTool::Run(std::span<const std::string_view> args, const std::string& dataDirectory, std::ostream& out,
                  std::ostream& err) {
  if (args.empty()) {
    err << "ironroad: save needs a command: show, set or reset\n";
    return kUsage;
  }
  std::string_view command = args[0];
  if (command != "show" && command != "set" && command != "reset") {
    err << "ironroad: unknown save command \"" << command << "\" (show, set or reset)\n";
    return kUsage;
  }
  args = args.subspan(1);
  std::string path;
  if (!args.empty() && args[0].find('=') == std::string_view::npos) {
    path = std::string(args[0]);
    args = args.subspan(1);
  } else {
    DataDirectory dir = DataDirectory::Open(dataDirectory);
    if (!dir.ok()) {
      err << "ironroad: " << dir.error() << "\n";
      return kFileFault;
    }
    path = dir.path() + "/save.data";
  }
  if (command != "set" && !args.empty()) {
    err << "ironroad: save " << command << " takes no " << (args[0].find('=') != std::string_view::npos ? "key=value" : "second file")
        << ": \"" << args[0] << "\"\n";
    return kUsage;
  }

  SaveData record;
  if (command == "reset") return Write(path, record, err);

  bool exists = false;
  if (!Load(path, record, exists, err)) return kFileFault;
  if (command == "show") {
    if (!exists) err << "ironroad: no save file at " << path << "; these are a new player's values\n";
    PrintJson(record, out);
    return kDone;
  }
  if (args.empty()) {
    err << "ironroad: save set needs at least one key=value\n";
    return kUsage;
  }
  for (std::string_view assignment : args)
    if (auto fault = Apply(assignment, record)) {
      err << "ironroad: " << *fault << "; nothing was written\n";
      return kUsage;
    }
  int code = Write(path, record, err);
  if (code == kDone) PrintJson(record, out);
  return code;
}
