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

}  // namespace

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
  std::fprintf(file, "{\"recording\":\"%s\",\"version\":", RecordingFormat::kName);
  WriteString(file, start.version);
  std::fprintf(file, ",\"seed\":%u,\"size\":[%d,%d],\"dpi\":", start.seed, start.width, start.height);
  WriteFloat(file, start.dpi);
  std::fputs(",\"save\":", file);
  if (start.save)
    WriteString(file, RecordingFormat::Base64(*start.save));
  else
    std::fputs("null", file);
  std::fputs("}\n", file);
  std::fflush(file);
  return std::unique_ptr<InputRecorder>(new InputRecorder(file, path, start));
}

InputRecorder::~InputRecorder() {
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
  startFrame_ = engine.clock().frameCount;
  frames_ = 0;
}

void InputRecorder::BeforeStep(float dt) {
  if (file_ == nullptr) return;
  // The previous frame is whole now.
  if (frames_ > 0) std::fflush(file_);
  ++frames_;
  if (dt != step_) {
    step_ = dt;
    std::fprintf(file_, "{\"frame\":%lld,\"step\":", static_cast<long long>(frames_));
    WriteFloat(file_, dt);
    std::fputs("}\n", file_);
  }
  if (Screen::width() != width_ || Screen::height() != height_ || Screen::dpi() != dpi_) {
    width_ = Screen::width();
    height_ = Screen::height();
    dpi_ = Screen::dpi();
    std::fprintf(file_, "{\"frame\":%lld,\"size\":[%d,%d],\"dpi\":", static_cast<long long>(frames_), width_, height_);
    WriteFloat(file_, dpi_);
    std::fputs("}\n", file_);
  }
}

void InputRecorder::Taken(uint64_t frame, const InputSystem::Entry& entry) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "{\"frame\":%lld,\"event\":\"%s\"", static_cast<long long>(frame - startFrame_),
               RecordingFormat::KindName(entry.kind));
  switch (entry.kind) {
    case InputSystem::Kind::Move:
    case InputSystem::Kind::Down:
    case InputSystem::Kind::Up:
      std::fputs(",\"x\":", file_);
      WriteFloat(file_, entry.position.x);
      std::fputs(",\"y\":", file_);
      WriteFloat(file_, entry.position.y);
      break;
    case InputSystem::Kind::KeyDown:
    case InputSystem::Kind::KeyUp:
      std::fprintf(file_, ",\"key\":\"%s\"", RecordingFormat::KeyName(entry.key));
      break;
    case InputSystem::Kind::Text:
      std::fputs(",\"text\":", file_);
      WriteString(file_, entry.text);
      break;
    case InputSystem::Kind::Release:
      break;
  }
  std::fputs("}\n", file_);
}

bool InputRecorder::Finish(std::string* error) {
  Stop();
  if (file_ == nullptr) return true;
  std::fprintf(file_, "{\"frames\":%lld}\n", static_cast<long long>(frames_));
  const bool written = std::ferror(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (written && closed) return true;
  if (error != nullptr) *error = "the recording " + path_ + " could not be written whole";
  return false;
}
