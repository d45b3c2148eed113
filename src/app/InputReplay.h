#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/RecordingFormat.h"
#include "platform/input/InputSystem.h"

// A recording read back, fed to the engine frame by frame.
class InputReplay {
 public:
  struct Read {
    std::unique_ptr<InputReplay> replay;
    std::string error;  // names the file and, for a faulty line, its number
  };
  static Read FromFile(const std::string& path);
  // name: what the error calls the text (the file's path).
  static Read FromText(std::string_view text, const std::string& name);

  // Empty when this game can play the recording on a screen of that size;
  // else the reason, which says what to do.
  std::string Mismatch(std::string_view version, int width, int height) const;

  const RecordingFormat::Start& start() const { return start_; }
  // The number of frames the run had (the last event's frame when the file ends
  // without its last line).
  int64_t frames() const { return frames_; }
  // False when the file has no last line: the recorded run stopped before it
  // could write it.
  bool complete() const { return complete_; }

  // Before each Engine::Step: sets the screen, queues the frame's events and
  // returns the frame's time step.
  float BeforeStep(InputSystem& input);

 private:
  enum class What : uint8_t { Event, Step, Screen };
  struct Line {
    int64_t frame = 0;
    What what = What::Event;
    InputSystem::Entry entry;  // text is in texts_, at textBegin
    uint32_t textBegin = 0;
    uint32_t textLength = 0;
    float step = 0.0f;
    int width = 0;
    int height = 0;
    float dpi = 0.0f;
  };

  RecordingFormat::Start start_;
  std::vector<Line> lines_;
  std::string texts_;
  std::string name_;
  int64_t frames_ = 0;
  bool complete_ = false;
  size_t next_ = 0;
  int64_t frame_ = 0;
  float step_;
};
