/*
 * Records a run's input as lines of JSON and reads such text back to play it again. InputRecorder
 * writes a header with version, seed, screen and save, then numbered lines for step changes,
 * screen changes and events, and last the frame count. InputReplay::FromText checks that format
 * strictly and builds a list of lines in frame order, which BeforeStep walks with one cursor,
 * feeding the input system and returning the step to use. Both sides start from
 * HeadlessLoop::kStepSeconds, which the header does not hold, so changing that constant can change
 * how existing recordings play.
 */
#include "app/InputRecording.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/HeadlessLoop.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"

namespace {

// Written into the header and compared exactly on reading, so a change here makes existing
// recordings unreadable.
constexpr const char* kRecordingName = "ironroad input";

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
// Checks the count but not the order: two swapped names would still compile and would be written
// for the wrong keys.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count), "a name for every key");

// Pairs an event's name in the file with its kind; KindName searches the table one way and
// FromText the other.
struct KindRow {
  const char* name;
  InputSystem::Kind kind;
};
constexpr KindRow kKinds[] = {
    {"move", InputSystem::Kind::Move},         {"down", InputSystem::Kind::Down},
    {"up", InputSystem::Kind::Up},             {"release", InputSystem::Kind::Release},
    {"key-down", InputSystem::Kind::KeyDown},  {"key-up", InputSystem::Kind::KeyUp},
    {"text", InputSystem::Kind::Text},
};

const char* KindName(InputSystem::Kind kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return row.name;
  return "move";
}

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

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Packs three bytes into 24 bits and cuts them into four 6-bit letters, with = for the missing
// ones. The single byte 0x4D gives n = 0x4D0000, letters 19 and 16, so "TQ==".
std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0u) |
                       (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0u);
    text.push_back(kBase64[(n >> 18) & 63]);
    text.push_back(kBase64[(n >> 12) & 63]);
    text.push_back(i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=');
    text.push_back(i + 2 < bytes.size() ? kBase64[n & 63] : '=');
  }
  return text;
}

// Undoes Base64Encode, or gives nullopt when the text is malformed; empty text gives an empty
// vector. "TQ==" has two pads, so n becomes 0x4D0000 again and only its top byte, 0x4D, is kept.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    // strchr also finds the terminating zero, at index 64, so a zero character has to be ruled out
    // by itself.
    const char* at = std::strchr(kBase64, c);
    return c != '\0' && at != nullptr ? static_cast<int>(at - kBase64) : -1;
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts in the last group alone; an = elsewhere reaches value(), which gives -1, and
    // the text is refused.
    const int pad = last ? (text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0) : 0;
    uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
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

// ---- recording --------------------------------------------------------------

InputRecorder::InputRecorder(std::FILE* file, std::string path, const RecordingStart& start)
    : file_(file),
      path_(std::move(path)),
      step_(HeadlessLoop::kStepSeconds),
      width_(start.width),
      height_(start.height),
      dpi_(start.dpi) {}

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::string& path, const RecordingStart& start,
                                                     std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    if (error != nullptr) *error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::fprintf(file, "{\"recording\":\"%s\",\"version\":", kRecordingName);
  WriteString(file, start.version);
  std::fprintf(file, ",\"seed\":%u,\"size\":[%d,%d],\"dpi\":", start.seed, start.width, start.height);
  WriteFloat(file, start.dpi);
  std::fputs(",\"save\":", file);
  // A missing save is null, while a save of no bytes is the empty string, so the reader can tell
  // them apart.
  if (start.save)
    WriteString(file, Base64Encode(*start.save));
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
  // Base for Taken's numbers: attached when the clock stands at 300, engine frame 301 is written
  // as frame 1, the number BeforeStep reaches in frames_ on its first call.
  startFrame_ = engine.clock().frameCount;
  frames_ = 0;
}

// Has to run once before each engine step, because frames_ is counted here while Taken derives its
// number from the engine's. A screen line is written ahead of that step's events, so a replay sets
// the screen before it feeds them.
void InputRecorder::BeforeStep(float dt) {
  if (file_ == nullptr) return;
  // The previous frame is whole now.
  if (frames_ > 0) std::fflush(file_);
  ++frames_;
  // Changes alone are written: steps of 1/60, 1/60 and 1/30 s give one step line, in frame 3.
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
               KindName(entry.kind));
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
      std::fprintf(file_, ",\"key\":\"%s\"", kKeyNames[static_cast<size_t>(entry.key)]);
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

// Detaches, writes the frame count and closes the file. The count tells a replay of quiet frames
// after the last event. When the file is closed already it returns true and writes nothing.
bool InputRecorder::Finish(std::string* error) {
  Stop();
  if (file_ == nullptr) return true;
  std::fprintf(file_, "{\"frames\":%lld}\n", static_cast<long long>(frames_));
  const bool written = std::ferror(file_) == 0;
  // Closing flushes the buffer and can itself fail, so its result counts as well; file_ is cleared
  // either way, since the handle is gone even when fclose fails.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (written && closed) return true;
  if (error != nullptr) *error = "the recording " + path_ + " could not be written whole";
  return false;
}

// ---- replay -----------------------------------------------------------------

InputReplay::Read InputReplay::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, "cannot read the recording " + path + ": " + std::strerror(errno)};
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return FromText(text, path);
}

// Reads the header first and then line after line into lines_, stopping at the first fault with a
// null replay and a reason that says where. frames_ holds the latest frame number seen, which
// keeps the lines in order; the "frames" line then replaces it with the run's full count. Text
// that ends without that line is accepted too, and complete_ is then not set.
InputReplay::Read InputReplay::FromText(std::string_view text, const std::string& name) {
  auto replay = std::unique_ptr<InputReplay>(new InputReplay);
  replay->name_ = name;
  replay->step_ = HeadlessLoop::kStepSeconds;
  int lineNumber = 0;
  std::string fault;
  auto fail = [&](const std::string& why) {
    return Read{nullptr, name + " line " + std::to_string(lineNumber) + ": " + why};
  };
  using nlohmann::json;
  // A whole number in [low, high], or the reason it is not.
  auto integer = [&](const json& o, const char* key, int64_t low, int64_t high, int64_t& out) -> std::string {
    const auto it = o.find(key);
    if (it == o.end()) return std::string("no \"") + key + "\"";
    if (!it->is_number_integer()) return std::string("\"") + key + "\" is not a whole number";
    // A value above INT64_MAX would turn negative in a plain conversion; clamped, it is still
    // above the limits used here and is refused.
    const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                          ? INT64_MAX
                          : it->get<int64_t>();
    if (v < low || v > high)
      return std::string("\"") + key + "\" is " + std::to_string(v) + ", not from " + std::to_string(low) + " to " +
             std::to_string(high);
    out = v;
    return {};
  };
  auto number = [&](const json& o, const char* key, float& out) -> std::string {
    const auto it = o.find(key);
    if (it == o.end()) return std::string("no \"") + key + "\"";
    if (!it->is_number()) return std::string("\"") + key + "\" is not a number";
    out = it->get<float>();
    // A number such as 1e39 is fine in JSON but too large for a float, where it becomes infinity.
    if (!std::isfinite(out)) return std::string("\"") + key + "\" is too large";
    return {};
  };
  auto size = [&](const json& o, int& width, int& height) -> std::string {
    const auto it = o.find("size");
    if (it == o.end()) return "no \"size\"";
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer())
      return "\"size\" is not [width, height]";
    const int64_t w = (*it)[0].get<int64_t>();
    const int64_t h = (*it)[1].get<int64_t>();
    if (w < 1 || h < 1 || w > 65536 || h > 65536) return "\"size\" is not a screen's size";
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return {};
  };

  size_t at = 0;
  bool started = false;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line with no newline ends at the end of the text; at then lies past it and the loop
    // stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are passed over but still counted, so that reported numbers match an editor's.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const json o = json::parse(line, nullptr, false);
    if (o.is_discarded() || !o.is_object()) return fail("not a JSON object");

    if (!started) {
      const auto kind = o.find("recording");
      if (kind == o.end() || !kind->is_string() || kind->get<std::string>() != kRecordingName)
        return fail("not an ironroad input recording (its first line names no \"recording\": \"" +
                    std::string(kRecordingName) + "\")");
      RecordingStart& s = replay->start_;
      const auto version = o.find("version");
      if (version == o.end() || !version->is_string()) return fail("no \"version\"");
      s.version = version->get<std::string>();
      int64_t seed = 0;
      if (fault = integer(o, "seed", 0, UINT32_MAX, seed); !fault.empty()) return fail(fault);
      s.seed = static_cast<uint32_t>(seed);
      if (fault = size(o, s.width, s.height); !fault.empty()) return fail(fault);
      if (fault = number(o, "dpi", s.dpi); !fault.empty()) return fail(fault);
      const auto save = o.find("save");
      if (save == o.end()) return fail("no \"save\" (null for none)");
      if (!save->is_null()) {
        if (!save->is_string()) return fail("\"save\" is neither base64 text nor null");
        s.save = Base64Decode(save->get<std::string>());
        if (!s.save) return fail("\"save\" is not base64 text");
      }
      started = true;
      continue;
    }
    if (replay->complete_) return fail("a line after the last one (\"frames\")");

    if (o.contains("frames")) {
      int64_t frames = 0;
      if (fault = integer(o, "frames", 0, INT64_MAX / 2, frames); !fault.empty()) return fail(fault);
      // Equal is allowed, and so is more: a last event in frame 40 and a count of 600 mean that
      // 560 quiet frames follow.
      if (frames < replay->frames_)
        return fail("the run has " + std::to_string(frames) + " frames, but a line above is in frame " +
                    std::to_string(replay->frames_));
      replay->frames_ = frames;
      replay->complete_ = true;
      continue;
    }

    Line l;
    if (fault = integer(o, "frame", 1, INT64_MAX / 2, l.frame); !fault.empty()) return fail(fault);
    // Frames may repeat, since one frame can hold several lines, but may not go back: BeforeStep
    // passes over lines_ once.
    if (l.frame < replay->frames_)
      return fail("frame " + std::to_string(l.frame) + " after a line in frame " + std::to_string(replay->frames_));
    // The order of these tests decides when a line holds several keys: with both "event" and
    // "step" it is an event and the step is ignored.
    if (const auto event = o.find("event"); event != o.end()) {
      const KindRow* row = nullptr;
      if (event->is_string())
        for (const KindRow& r : kKinds)
          if (event->get<std::string>() == r.name) row = &r;
      if (row == nullptr) return fail("\"event\" is none of move, down, up, release, key-down, key-up, text");
      l.what = What::Event;
      l.entry.kind = row->kind;
      switch (row->kind) {
        case InputSystem::Kind::Move:
        case InputSystem::Kind::Down:
        case InputSystem::Kind::Up:
          if (fault = number(o, "x", l.entry.position.x); !fault.empty()) return fail(fault);
          if (fault = number(o, "y", l.entry.position.y); !fault.empty()) return fail(fault);
          break;
        case InputSystem::Kind::KeyDown:
        case InputSystem::Kind::KeyUp: {
          const auto key = o.find("key");
          if (key == o.end() || !key->is_string()) return fail("no \"key\"");
          // Starts at 1 so that "None" is refused like an unknown name.
          for (size_t k = 1; k < std::size(kKeyNames); ++k)
            if (key->get<std::string>() == kKeyNames[k]) l.entry.key = static_cast<Key>(k);
          if (l.entry.key == Key::None) return fail("\"key\" names no key the game knows: " + key->dump());
          break;
        }
        case InputSystem::Kind::Text: {
          const auto t = o.find("text");
          if (t == o.end() || !t->is_string()) return fail("no \"text\"");
          const std::string& s = t->get_ref<const std::string&>();
          // Offsets, not views, as texts_ may move its characters while it grows. With "ab" read
          // before, a text "c" gets begin 2 and length 1.
          l.textBegin = static_cast<uint32_t>(replay->texts_.size());
          l.textLength = static_cast<uint32_t>(s.size());
          replay->texts_ += s;
          break;
        }
        case InputSystem::Kind::Release:
          break;
      }
    } else if (o.contains("step")) {
      l.what = What::Step;
      if (fault = number(o, "step", l.step); !fault.empty()) return fail(fault);
      if (l.step < 0.0f) return fail("\"step\" is below 0");
    } else if (o.contains("size")) {
      l.what = What::Screen;
      if (fault = size(o, l.width, l.height); !fault.empty()) return fail(fault);
      if (fault = number(o, "dpi", l.dpi); !fault.empty()) return fail(fault);
    } else {
      return fail("neither an \"event\", a \"step\", a \"size\" nor the last line's \"frames\"");
    }
    replay->frames_ = l.frame;
    replay->lines_.push_back(l);
  }
  if (!started) return {nullptr, name + " is empty: not an ironroad input recording"};
  // The text lines point into texts_, which is whole now.
  for (Line& l : replay->lines_)
    if (l.what == What::Event && l.entry.kind == InputSystem::Kind::Text)
      l.entry.text = std::string_view(replay->texts_).substr(l.textBegin, l.textLength);
  // Moving the pointer leaves the InputReplay where it is, so the views into texts_ stay valid.
  return {std::move(replay), {}};
}

// Gives the first difference found, the version before the size, or an empty string when both
// agree.
std::string InputReplay::Mismatch(std::string_view version, int width, int height) const {
  if (start_.version != version)
    return name_ + " was recorded by ironroad " + start_.version + "; this is ironroad " + std::string(version) +
           ", which may play it differently";
  if (start_.width != width || start_.height != height)
    return name_ + " was recorded on a " + std::to_string(start_.width) + "x" + std::to_string(start_.height) +
           " screen, not " + std::to_string(width) + "x" + std::to_string(height) + ": replay it with --size " +
           std::to_string(start_.width) + "x" + std::to_string(start_.height);
  return {};
}

// Call once before each engine step. It counts the frame first, so the first call plays frame 1,
// then applies the lines up to that frame in file order and returns the step.
float InputReplay::BeforeStep(InputSystem& input) {
  ++frame_;
  // Lines are in frame order, so next_ never has to go back, and a frame without lines ends the
  // loop at once.
  for (; next_ < lines_.size() && lines_[next_].frame <= frame_; ++next_) {
    const Line& l = lines_[next_];
    switch (l.what) {
      case What::Event:
        input.Feed(l.entry);
        break;
      case What::Step:
        // Holds until another step line: with one of 1/30 s in frame 3, frames 1 and 2 get the
        // starting step and frame 3 onwards 1/30 s.
        step_ = l.step;
        break;
      case What::Screen:
        Screen::SetSize(l.width, l.height);
        Screen::SetDpi(l.dpi);
        break;
    }
  }
  return step_;
}
