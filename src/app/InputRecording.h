#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSystem.h"

class Engine;

// A recorded run: what a run started from and every input event the engine
// took, so that `--headless --replay FILE` plays the same run again. One JSON
// object a line:
//
//   {"recording":"ironroad input","version":"0.1.0","seed":7,"size":[450,800],"dpi":96,"save":"<base64>"}
//   {"frame":12,"event":"down","x":225,"y":400}      move, down, up, release
//   {"frame":12,"event":"key-down","key":"Escape"}    key-down, key-up
//   {"frame":12,"event":"text","text":"a"}
//   {"frame":30,"step":0.016}                         the time step from this frame on
//   {"frame":40,"size":[600,900],"dpi":96}            the screen from this frame on
//   {"frames":600}                                    the number of frames the run had
//
// Frames count from 1, the run's first. The save is the save file's bytes
// (null: there was none, a new player). The time step is 1/60 s until a line
// gives another: a headless run has none, a window run one a frame.
struct RecordingStart {
  std::string version;
  uint32_t seed = 0;
  int width = 0;
  int height = 0;
  float dpi = 96.0f;
  std::optional<std::vector<uint8_t>> save;
};

// Writes a recording as the run goes. Each frame's lines are flushed at the
// next frame, so a run that crashes leaves all but its last frame on disk.
// A frame's writing makes no heap allocation.
class InputRecorder final : public InputSystem::Recorder {
 public:
  // Opens the file and writes the first line; nullptr and the reason when it cannot.
  static std::unique_ptr<InputRecorder> Create(const std::string& path, const RecordingStart& start,
                                               std::string* error);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Hears the engine's input system from its next frame on (that frame is 1).
  // Attaching again to the same engine changes nothing: the loops attach it
  // each time they run, and a run may be stepped in several calls.
  void Attach(Engine& engine);
  // Before each Engine::Step: that step's time and the screen as it stands.
  void BeforeStep(float dt);
  void Taken(uint64_t frame, const InputSystem::Entry& entry) override;
  // Writes the last line and closes the file. False, with the reason, when any
  // of the writing failed.
  bool Finish(std::string* error);

  int64_t frames() const { return frames_; }

 private:
  InputRecorder(std::FILE* file, std::string path, const RecordingStart& start);
  void Stop();

  std::FILE* file_;
  std::string path_;
  InputSystem* input_ = nullptr;
  uint64_t startFrame_ = 0;
  int64_t frames_ = 0;
  float step_;
  int width_;
  int height_;
  float dpi_;
};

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

  const RecordingStart& start() const { return start_; }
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

  RecordingStart start_;
  std::vector<Line> lines_;
  std::string texts_;
  std::string name_;
  int64_t frames_ = 0;
  bool complete_ = false;
  size_t next_ = 0;
  int64_t frame_ = 0;
  float step_;
};

// The save file's bytes as text, and back (standard base64 with padding).
std::string Base64Encode(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);
