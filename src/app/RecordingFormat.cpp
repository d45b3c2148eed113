/*
 * Translates between the values the engine uses and the text a recording holds: keys and event
 * kinds through two name tables, the save's bytes through base64. Each table serves both
 * directions, so a name that is written reads back as the same value. Changing a name makes
 * recordings that use the old one unreadable.
 */
#include "app/RecordingFormat.h"

#include <cstring>
#include <iterator>

namespace {

// The names the file gives the keys, in the order of Key.
constexpr const char* kKeyNames[] = {
    "None",   "Escape", "Space",  "Return", "Backspace", "Tab",    "Delete", "Minus",  "Left",   "Right",
    "Up",     "Down",   "LeftShift", "LeftControl", "0", "1",      "2",      "3",      "4",      "5",
    "6",      "7",      "8",      "9",      "A",         "B",      "C",      "D",      "E",      "F",
    "G",      "H",      "I",      "J",      "K",         "L",      "M",      "N",      "O",      "P",
    "Q",      "R",      "S",      "T",      "U",         "V",      "W",      "X",      "Y",      "Z",
    "F1",     "F2",     "F3",     "F4",     "F5",        "F6",     "F7",     "F8",     "F9",     "F10",
    "F11",    "F12",
};
// Catches a key added without a name, but not names in the wrong order: the position in the table
// is the key's value, so a new name must go where its key stands in the enum.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count), "a name for every key");

struct KindRow {
  const char* name;
  InputSystem::Kind kind;
};
constexpr KindRow kKinds[] = {
    {"move", InputSystem::Kind::Move},         {"down", InputSystem::Kind::Down},
    {"up", InputSystem::Kind::Up},             {"release", InputSystem::Kind::Release},
    {"key-down", InputSystem::Kind::KeyDown},  {"key-up", InputSystem::Kind::KeyUp},
    {"text", InputSystem::Kind::Text},         {"stick", InputSystem::Kind::Stick},
};

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

const char* RecordingFormat::KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  // A value outside the table gets "None".
  return i < std::size(kKeyNames) ? kKeyNames[i] : kKeyNames[0];
}

Key RecordingFormat::KeyNamed(std::string_view name) {
  // Starts at 1 because index 0 is Key::None, which is also the answer for an unknown name.
  for (size_t k = 1; k < std::size(kKeyNames); ++k)
    if (name == kKeyNames[k]) return static_cast<Key>(k);
  return Key::None;
}

const char* RecordingFormat::KindName(InputSystem::Kind kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return row.name;
  // A kind without a row is given the first row's name, "move", so a new kind needs its row above.
  return kKinds[0].name;
}

std::optional<InputSystem::Kind> RecordingFormat::KindNamed(std::string_view name) {
  for (const KindRow& row : kKinds)
    if (name == row.name) return row.kind;
  return std::nullopt;
}

std::string RecordingFormat::KindNames() {
  std::string names;
  for (const KindRow& row : kKinds) names.append(names.empty() ? "" : ", ").append(row.name);
  return names;
}

std::string RecordingFormat::Base64(const std::vector<uint8_t>& bytes) {
  std::string text;
  // Every started group of three bytes takes four characters: 1 byte gives 4, 4 bytes give 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Packs up to three bytes into 24 bits, with zeros for those missing at the end, then cuts
    // them into four 6-bit indexes. The single byte 0x4D gives 19 and 16, then two pads: "TQ==".
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0u) |
                       (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0u);
    text.push_back(kBase64[(n >> 18) & 63]);
    text.push_back(kBase64[(n >> 12) & 63]);
    text.push_back(i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=');
    text.push_back(i + 2 < bytes.size() ? kBase64[n & 63] : '=');
  }
  return text;
}

std::optional<std::vector<uint8_t>> RecordingFormat::FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    const char* at = std::strchr(kBase64, c);
    // strchr also finds the terminating zero, so a zero character has to be ruled out separately.
    return c != '\0' && at != nullptr ? static_cast<int>(at - kBase64) : -1;
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts only in the final group. A '=' anywhere else is not in the alphabet, so value
    // returns -1 and the text is refused.
    const int pad = last ? (text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0) : 0;
    uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      // Padded places count as zero bits, which keeps the real bits in position: "TQ==" gives
      // 0x4D0000, and only its top byte is kept below.
      const int v = k >= 4 - pad ? 0 : value(text[i + static_cast<size_t>(k)]);
      if (v < 0) return std::nullopt;
      n = (n << 6) | static_cast<uint32_t>(v);
    }
    bytes.push_back(static_cast<uint8_t>(n >> 16));
    if (pad < 2) bytes.push_back(static_cast<uint8_t>(n >> 8));
    if (pad < 1) bytes.push_back(static_cast<uint8_t>(n));
  }
  return bytes;
}
