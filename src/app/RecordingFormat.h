#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"

// The file of a recorded run: what the run started from and every input event
// the engine took, so that `--headless --replay FILE` plays the same run again.
// One JSON object a line:
//
//   {"recording":"ironroad input","version":"0.1.0","seed":7,"size":[450,800],"dpi":96,"save":"<base64>"}
//   {"frame":12,"event":"down","x":225,"y":400}      move, down, up, release
//   {"frame":12,"event":"key-down","key":"Escape"}    key-down, key-up
//   {"frame":12,"event":"text","text":"a"}
//   {"frame":12,"event":"stick","x":-0.75}           a controller's left stick, as fed
//   {"frame":30,"step":0.016}                         the time step from this frame on
//   {"frame":40,"size":[600,900],"dpi":96}            the screen from this frame on
//   {"frames":600}                                    the number of frames the run had
//
// Frames count from 1, the run's first. The save is the save file's bytes
// (null: there was none, a new player). The time step is 1/60 s until a line
// gives another: a headless run has none, a window run one a frame.
class RecordingFormat {
 public:
  // The first line's "recording".
  static constexpr const char* kName = "ironroad input";

  // The keys of the lines, each spelled here once: the recorder writes them
  // and the replay reads them.
  struct Field {
    // The first line.
    static constexpr const char* recording = "recording";
    static constexpr const char* version = "version";
    static constexpr const char* seed = "seed";
    static constexpr const char* size = "size";  // also a screen line's
    static constexpr const char* dpi = "dpi";    // also a screen line's
    static constexpr const char* save = "save";
    // The lines of the run.
    static constexpr const char* frame = "frame";
    static constexpr const char* event = "event";
    static constexpr const char* x = "x";
    static constexpr const char* y = "y";
    static constexpr const char* key = "key";
    static constexpr const char* text = "text";
    static constexpr const char* step = "step";
    // The last line.
    static constexpr const char* frames = "frames";
  };

  // The largest recording a replay reads: 64 MiB. A window run writes its time
  // step every frame (about 40 bytes at 60 frames a second, 8 MiB an hour) and
  // a pointer held down while steering adds a move a frame (about 60 bytes
  // more), so this holds some three hours of steady steering and far more of
  // ordinary play, and keeps a wrong file from filling the memory.
  static constexpr size_t kLargestFile = size_t{64} << 20;
  // The longest run a recording may have: a day of play at 60 frames a second.
  // A headless run writes no line for a frame without input, so its length is
  // bounded by this alone; a count beyond it is no run anyone played, and
  // replaying it would not end for days.
  static constexpr int64_t kLongestRun = int64_t{60} * 60 * 60 * 24;
  // The largest side of a recorded screen, in pixels: as large as --size
  // takes, since a replay without --size draws on the recording's screen.
  static constexpr int kLargestSide = 8192;

  // What the run started from: the first line.
  struct Start {
    std::string version;
    uint32_t seed = 0;
    int width = 0;
    int height = 0;
    float dpi = 96.0f;
    std::optional<std::vector<uint8_t>> save;  // nullopt: no save file
  };

  // The file's names for the keys ("Escape", "A", "0", "F1" …) and the events.
  static const char* KeyName(Key key);
  // Key::None for a name that is no key.
  static Key KeyNamed(std::string_view name);
  static const char* KindName(InputSystem::Kind kind);
  static std::optional<InputSystem::Kind> KindNamed(std::string_view name);
  // "move, down, …", for messages.
  static std::string KindNames();

  // The save file's bytes as text, and back (standard base64 with padding).
  static std::string Base64(const std::vector<uint8_t>& bytes);
  static std::optional<std::vector<uint8_t>> FromBase64(std::string_view text);
};
