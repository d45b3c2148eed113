#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/RecordingFormat.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"

// A recording read back, fed to the engine frame by frame.
class InputReplay {
 public:
  struct Read {
    std::unique_ptr<InputReplay> replay;
    std::string error;  // "file: what", with the line's number for a faulty line
  };
  // Takes a regular file of at most limit bytes (RecordingFormat::kLargestFile
  // unless a test asks for less); a directory, a device, a FIFO or a larger
  // file is refused before anything is read.
  static Read FromFile(const std::string& path, size_t limit = RecordingFormat::kLargestFile);
  // name: what the error calls the text (the file's path).
  static Read FromText(std::string_view text, const std::string& name);

  // Empty when this game can play the recording on a screen of that size;
  // else the reason, which says what to do.
  std::string Mismatch(std::string_view version, int width, int height) const;

  const RecordingFormat::Start& start() const { return start_; }
  // The number of frames the run had (the last event's frame when the file ends
  // without its last line).
  int64_t frames() const { return frames_; }
  // The frames a replay plays: all of the run's when asked is 0, else the
  // first asked of them (never more than the run had).
  int64_t FramesToPlay(int64_t asked) const { return asked > 0 && asked < frames_ ? asked : frames_; }
  // False when the file has no last line: the recorded run stopped before it
  // could write it.
  bool complete() const { return complete_; }

  // Before each Engine::Step: sets the screen, queues the frame's events and
  // returns the frame's time step.
  float BeforeStep(InputSystem& input);

 private:
  // Reads the file's lines into a replay, a function per kind of line
  // (InputReplay.cpp).
  struct Reading;

  enum class What : uint8_t { Event, Step, Screen };
  // A line of the run. Kept small: a window run has one a frame.
  struct Line {
    int64_t frame = 0;
    What what = What::Event;
    InputSystem::Kind kind = InputSystem::Kind::Move;  // Event
    Key key = Key::None;                               // KeyDown, KeyUp
    float x = 0.0f, y = 0.0f;                          // Move, Down, Up; x alone: Stick
    uint32_t textBegin = 0, textLength = 0;            // Text: its bytes in texts_
    float step = 0.0f;                                 // Step
    int width = 0, height = 0;                         // Screen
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
