#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/RecordingFormat.h"
#include "platform/input/InputSystem.h"

class Engine;

// Writes a recording as the run goes. Each frame's lines are flushed at the
// next frame, so a run that crashes leaves all but its last frame on disk.
// A frame's writing makes no heap allocation.
class InputRecorder final : public InputSystem::Recorder {
 public:
  // Opens the file and writes the first line; nullptr and the reason when it cannot.
  static std::unique_ptr<InputRecorder> Create(const std::string& path, const RecordingFormat::Start& start,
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
  InputRecorder(std::FILE* file, std::string path, const RecordingFormat::Start& start);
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
