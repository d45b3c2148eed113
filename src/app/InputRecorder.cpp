/*
 * Turns a run's input into a text file of one JSON object per line: a header, then lines for
 * changes and events, then the frame count. Create writes the header, Attach makes the recorder
 * hear the input system, BeforeStep opens a frame and Taken adds the events to it. Step length and
 * screen are written when they differ from the last ones written, so a reader has to carry them
 * forward. Finish closes the file; after it file_ is null and BeforeStep and Taken return at once.
 */
#include "app/InputRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/HeadlessLoop.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"

namespace {

// A float as the shortest text that reads back to the same float. A value that
// is not a number (which no feeder should give) is written as 0: JSON has no
// such numbers.
void WriteFloat(std::FILE* f, float v) { std::fprintf(f, "%.9g", std::isfinite(v) ? static_cast<double>(v) : 0.0); }

// A JSON string, byte by byte: UTF-8 passes through, control characters, the
// quote and the backslash are escaped.
void WriteString(std::FILE* f, std::string_view s) {
  std::fputc('"', f);
  for (char c : s) {
    // Plain char may be signed: the UTF-8 byte 0xC3 would then be negative and fall below 0x20,
    // while as unsigned it is 195 and passes through.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      std::fputc('\\', f);
      std::fputc(c, f);
    } else if (u < 0x20) {
      std::fprintf(f, "\\u%04x", u);
    } else {
      std::fputc(c, f);
    }
  }
  std::fputc('"', f);
}

// A line's first key, {"key":, and each one after it, ,"key":.
void First(std::FILE* f, const char* key) { std::fprintf(f, "{\"%s\":", key); }
void Next(std::FILE* f, const char* key) { std::fprintf(f, ",\"%s\":", key); }
void End(std::FILE* f) { std::fputs("}\n", f); }

void WriteSize(std::FILE* f, int width, int height) { std::fprintf(f, "[%d,%d]", width, height); }

// Leaves the object open for Next to add fields; the caller has to finish it with End.
void WriteFrame(std::FILE* f, int64_t frame) {
  using Field = RecordingFormat::Field;
  First(f, Field::frame);
  std::fprintf(f, "%lld", static_cast<long long>(frame));
}

}  // namespace

// The remembered step is the fixed 1/60 s and the screen is the header's, so BeforeStep writes
// nothing until one of them changes.
InputRecorder::InputRecorder(std::FILE* file, std::string path, const RecordingFormat::Start& start)
    : file_(file),
      path_(std::move(path)),
      step_(HeadlessLoop::kStepSeconds),
      width_(start.width),
      height_(start.height),
      dpi_(start.dpi) {}

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::string& path, const RecordingFormat::Start& start,
                                                     std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    if (error != nullptr) *error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  using Field = RecordingFormat::Field;
  First(file, Field::recording);
  WriteString(file, RecordingFormat::kName);
  Next(file, Field::version);
  WriteString(file, start.version);
  Next(file, Field::seed);
  std::fprintf(file, "%u", start.seed);
  Next(file, Field::size);
  WriteSize(file, start.width, start.height);
  Next(file, Field::dpi);
  WriteFloat(file, start.dpi);
  Next(file, Field::save);
  if (start.save)
    WriteString(file, RecordingFormat::Base64(*start.save));
  else
    std::fputs("null", file);
  End(file);
  // Puts the header on disk before the first frame, whose own flush comes one BeforeStep later.
  std::fflush(file);
  return std::unique_ptr<InputRecorder>(new InputRecorder(file, path, start));
}

InputRecorder::~InputRecorder() {
  // Detaches first so that the input system keeps no pointer to a recorder that is going away.
  Stop();
  if (file_ != nullptr) Finish(nullptr);
}

void InputRecorder::Stop() {
  if (input_ != nullptr) input_->SetRecorder(nullptr);
  input_ = nullptr;
}

void InputRecorder::Attach(Engine& engine) {
  // Again on the same engine: the frames go on counting.
  if (input_ == &InputSystem::Install(engine)) return;
  Stop();
  input_ = &InputSystem::Install(engine);
  input_->SetRecorder(this);
  // Frames count from the attach: with the clock at 120 here, Taken writes engine frame 121 as 121
  // - 120 = 1.
  startFrame_ = engine.clock().frameCount;
  frames_ = 0;
}

void InputRecorder::BeforeStep(float dt) {
  if (file_ == nullptr) return;
  // The previous frame is whole now.
  if (frames_ > 0) std::fflush(file_);
  ++frames_;
  using Field = RecordingFormat::Field;
  // An exact comparison, since a replay needs the very same step; a run at a steady 1/60 s writes
  // no step line.
  if (dt != step_) {
    step_ = dt;
    WriteFrame(file_, frames_);
    Next(file_, Field::step);
    WriteFloat(file_, dt);
    End(file_);
  }
  if (Screen::width() != width_ || Screen::height() != height_ || Screen::dpi() != dpi_) {
    width_ = Screen::width();
    height_ = Screen::height();
    dpi_ = Screen::dpi();
    WriteFrame(file_, frames_);
    Next(file_, Field::size);
    WriteSize(file_, width_, height_);
    Next(file_, Field::dpi);
    WriteFloat(file_, dpi_);
    End(file_);
  }
}

void InputRecorder::Taken(uint64_t frame, const InputSystem::Entry& entry) {
  if (file_ == nullptr) return;
  using Field = RecordingFormat::Field;
  WriteFrame(file_, static_cast<int64_t>(frame - startFrame_));
  Next(file_, Field::event);
  WriteString(file_, RecordingFormat::KindName(entry.kind));
  switch (entry.kind) {
    case InputSystem::Kind::Move:
    case InputSystem::Kind::Down:
    case InputSystem::Kind::Up:
      Next(file_, Field::x);
      WriteFloat(file_, entry.position.x);
      Next(file_, Field::y);
      WriteFloat(file_, entry.position.y);
      break;
    case InputSystem::Kind::KeyDown:
    case InputSystem::Kind::KeyUp:
      Next(file_, Field::key);
      WriteString(file_, RecordingFormat::KeyName(entry.key));
      break;
    case InputSystem::Kind::Text:
      Next(file_, Field::text);
      WriteString(file_, entry.text);
      break;
    case InputSystem::Kind::Stick:
      Next(file_, Field::x);
      WriteFloat(file_, entry.stickX);
      break;
    case InputSystem::Kind::Release:
      break;
  }
  End(file_);
}

bool InputRecorder::Finish(std::string* error) {
  Stop();
  if (file_ == nullptr) return true;
  First(file_, RecordingFormat::Field::frames);
  std::fprintf(file_, "%lld", static_cast<long long>(frames_));
  End(file_);
  const bool written = std::ferror(file_) == 0;
  // fclose writes out what is still buffered, so a full disk may show only here; it has to run
  // even after an earlier error, hence two results before the test.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (written && closed) return true;
  if (error != nullptr) *error = "the recording " + path_ + " could not be written whole";
  return false;
}
