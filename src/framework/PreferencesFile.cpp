/*
 * Translates the player's switches to and from a small text file. Read loads the file within a
 * size limit and hands its text to Decode, which accepts it whole or rejects it with a reason;
 * Read turns that reason into a warning and returns the defaults. Write encodes the values and
 * replaces the file. Encode and SwitchNamed both take the names from Preferences::Name, so what is
 * written is also what is accepted.
 */
#include "framework/PreferencesFile.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

namespace StandardAssets {

namespace {

constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";

// Dropping '\r' lets Windows line ends through: "music = off\r" becomes "music = off", which
// Decode then splits and trims into "music" and "off".
std::string_view Trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Names written to a log line are cut short: the file may hold anything.
std::string Quoted(std::string_view s) {
  // A 30-character name shows its first 24 characters and then "..."; bytes outside printable
  // ASCII show as '?'.
  constexpr std::size_t kShown = 24;
  std::string out = "\"";
  for (char c : s.substr(0, kShown)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return out + (s.size() > kShown ? "...\"" : "\"");
}

// The match is exact, so "Sound" with a capital names no switch.
std::optional<Preferences::Switch> SwitchNamed(std::string_view name) {
  for (Preferences::Switch s : Preferences::kSwitches)
    if (name == Preferences::Name(s)) return s;
  return std::nullopt;
}

}  // namespace

std::string PreferencesFile::Encode(const Preferences::Values& values) {
  std::string text;
  for (Preferences::Switch s : Preferences::kSwitches)
    text.append(Preferences::Name(s)).append("=").append(values[static_cast<std::size_t>(s)] ? kOn : kOff).append("\n");
  return text;
}

std::optional<std::string> PreferencesFile::Decode(std::string_view text, Preferences::Values& values) {
  // Collects the result apart from values, which is assigned only after the last check has passed.
  Preferences::Values read = Preferences::kDefaults;
  std::array<bool, Preferences::kSwitchCount> given{};
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank lines are counted too, so the number is the line's true position in the file.
    const std::string where = "line " + std::to_string(++lineNumber) + ": ";
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return where + "expected name=on or name=off";
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    const std::optional<Preferences::Switch> s = SwitchNamed(name);
    if (!s) return where + "no switch is called " + Quoted(name);
    const std::size_t index = static_cast<std::size_t>(*s);
    if (given[index]) return where + std::string(name) + " is given twice";
    if (value != kOn && value != kOff) return where + "expected on or off after " + std::string(name) + "=";
    given[index] = true;
    read[index] = value == kOn;
  }
  // A file that names only some switches is rejected: "sound=off" alone fails with "no line for
  // music".
  for (Preferences::Switch s : Preferences::kSwitches)
    if (!given[static_cast<std::size_t>(s)]) return std::string("no line for ") + Preferences::Name(s);
  values = read;
  return std::nullopt;
}

Preferences::Values PreferencesFile::Read(const std::string& path) {
  Preferences::Values values = Preferences::kDefaults;
  const AtomicFile::ReadResult file = AtomicFile::ReadFile(path, kReadLimit);
  if (file.status == AtomicFile::ReadStatus::missing) return values;
  std::string fault = file.error;
  if (file.status == AtomicFile::ReadStatus::read) {
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    // A rejected text leaves values at the defaults set above, so no half-read mix is returned.
    if (std::optional<std::string> problem = Decode(text, values)) fault = *problem;
  }
  if (!fault.empty()) Log::Warning(path + ": " + fault + "; sound, music and haptics are on");
  return values;
}

bool PreferencesFile::Write(const std::string& path, const Preferences::Values& values, std::string* error) {
  // The temporary string from Encode lives until Replace returns, so the view into it stays valid
  // throughout the call.
  return AtomicFile::Replace(path, std::string_view(Encode(values)), error);
}

}  // namespace StandardAssets
