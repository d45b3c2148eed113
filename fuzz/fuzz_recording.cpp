// A recorded run read back as `--replay` reads it. A refused file must say which file
// and why; an accepted one must hold a screen and a length a run can have, and play
// its first frames into an engine's input.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "Finding.h"
#include "app/InputReplay.h"
#include "app/RecordingFormat.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace {

// Frames played from an accepted recording; enough to reach the lines a small input holds.
constexpr std::int64_t kFramesPlayed = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = "run.jsonl";
  InputReplay::Read read = InputReplay::FromText(std::string_view(reinterpret_cast<const char*>(data), size), name);
  if (read.replay == nullptr) {
    if (!read.error.starts_with(name + ": ")) Finding("fuzz_recording", "a refusal that names no file", read.error);
    return 0;
  }
  if (!read.error.empty()) Finding("fuzz_recording", "an accepted recording with an error", read.error);
  const InputReplay& replay = *read.replay;
  const RecordingFormat::Start& start = replay.start();
  if (start.width < 1 || start.height < 1 || start.width > RecordingFormat::kLargestSide ||
      start.height > RecordingFormat::kLargestSide)
    Finding("fuzz_recording", "a screen no recording can have", std::to_string(start.width) + "x" + std::to_string(start.height));
  if (replay.frames() < 0 || replay.frames() > RecordingFormat::kLongestRun)
    Finding("fuzz_recording", "a run length out of bounds", std::to_string(replay.frames()));
  if (replay.FramesToPlay(0) != replay.frames()) Finding("fuzz_recording", "a full replay plays another length", "");
  (void)replay.Mismatch("0.1.0", start.width, start.height);

  Engine engine;
  InputSystem& input = InputSystem::Install(engine);
  const std::int64_t frames = read.replay->FramesToPlay(kFramesPlayed);
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    const float step = read.replay->BeforeStep(input);
    if (!std::isfinite(step) || step < 0.0f) Finding("fuzz_recording", "a time step no frame can take", std::to_string(step));
  }
  return 0;
}
