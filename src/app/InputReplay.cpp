/*
 * Turns the text of a recorded run into a replay, then feeds it to the input system one frame at a
 * time. FromFile hands the bytes to FromText, which parses each line as JSON and passes it to a
 * Reading; that fills the replay's start, lines and texts, or returns a fault that ends the
 * reading with no replay. BeforeStep then walks the stored lines with a cursor that only moves
 * forward, so it must be called once per engine step, in order.
 */
#include "app/InputReplay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "app/HeadlessLoop.h"
#include "platform/camera/Screen.h"
#include "platform/storage/AtomicFile.h"

namespace {

using nlohmann::json;
using Field = RecordingFormat::Field;

// The shortest line of a run ({"frame":1,"step":0}), for the room the lines
// take before they are read.
constexpr size_t kShortestLine = 20;

std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

// Each reader of a field returns the fault, empty when the field is good.

// A whole number from low to high.
std::string ReadWhole(const json& o, const char* key, int64_t low, int64_t high, int64_t& out) {
  const auto it = o.find(key);
  if (it == o.end()) return "no " + Quoted(key);
  // A number written with a fraction is refused even when it is whole: 12 passes, 12.0 does not.
  if (!it->is_number_integer()) return Quoted(key) + " is not a whole number";
  // JSON integers may be unsigned and larger than int64_t holds. Those are held at INT64_MAX, so
  // they fail the range check below instead of wrapping round to a negative number.
  const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                        ? INT64_MAX
                        : it->get<int64_t>();
  if (v < low || v > high)
    return Quoted(key) + " is " + std::to_string(v) + ", not from " + std::to_string(low) + " to " + std::to_string(high);
  // Written only when the value is in range, so on a fault the caller's variable keeps what it
  // had.
  out = v;
  return {};
}

// A finite number.
std::string ReadNumber(const json& o, const char* key, float& out) {
  const auto it = o.find(key);
  if (it == o.end()) return "no " + Quoted(key);
  if (!it->is_number()) return Quoted(key) + " is not a number";
  out = it->get<float>();
  // A value can be a valid double and still not fit a float: 1e39 becomes infinity here and is
  // refused.
  if (!std::isfinite(out)) return Quoted(key) + " is too large";
  return {};
}

// A screen's [width, height], in pixels.
std::string ReadSize(const json& o, int& width, int& height) {
  const auto it = o.find(Field::size);
  if (it == o.end()) return "no " + Quoted(Field::size);
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer())
    return Quoted(Field::size) + " is not [width, height]";
  // An unsigned value beyond int64_t turns negative in this read and is then refused by the check
  // for sides below 1.
  const int64_t w = (*it)[0].get<int64_t>();
  const int64_t h = (*it)[1].get<int64_t>();
  constexpr int64_t kLargest = RecordingFormat::kLargestSide;
  if (w < 1 || h < 1 || w > kLargest || h > kLargest) return Quoted(Field::size) + " is not a screen's size";
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return {};
}

// The line that starts at `at`, without its line break; `at` moves past it.
std::string_view NextLine(std::string_view text, size_t& at) {
  size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(at, end - at);
  // When the text ends without a line break this lands one past its size, which still ends
  // FromText's loop.
  at = end + 1;
  // Drops the carriage return of a file saved with Windows line endings.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

// The lines in the order the file has them: the first line, the run's lines
// in frame order, then the last line. Each function reads one kind of line
// and returns its fault, empty when the line is good.
struct InputReplay::Reading {
  InputReplay& replay;
  // Tells Next whether the first line has been accepted; until then a line of the run is judged as
  // a first line and refused.
  bool started = false;

  std::string Next(const json& o) {
    if (!started) return Start(o);
    // Checked before the kind of line is looked at, so a second "frames" line is refused too.
    if (replay.complete_) return "a line after the last one (" + Quoted(Field::frames) + ")";
    if (o.contains(Field::frames)) return Last(o);
    return RunLine(o);
  }

  std::string Start(const json& o) {
    const auto kind = o.find(Field::recording);
    if (kind == o.end() || !kind->is_string() || kind->get<std::string>() != RecordingFormat::kName)
      return "not an ironroad input recording (its first line names no " + Quoted(Field::recording) + ": \"" +
             RecordingFormat::kName + "\")";
    RecordingFormat::Start& s = replay.start_;
    const auto version = o.find(Field::version);
    if (version == o.end() || !version->is_string()) return "no " + Quoted(Field::version);
    s.version = version->get<std::string>();
    // ReadWhole works in int64_t, which holds the whole range of a uint32_t, so the cast after the
    // check loses nothing.
    int64_t seed = 0;
    if (std::string fault = ReadWhole(o, Field::seed, 0, UINT32_MAX, seed); !fault.empty()) return fault;
    s.seed = static_cast<uint32_t>(seed);
    if (std::string fault = ReadSize(o, s.width, s.height); !fault.empty()) return fault;
    if (std::string fault = ReadNumber(o, Field::dpi, s.dpi); !fault.empty()) return fault;
    const auto save = o.find(Field::save);
    if (save == o.end()) return "no " + Quoted(Field::save) + " (null for none)";
    // Null leaves the optional empty, meaning no save file. An empty string decodes to zero bytes
    // instead, which is a save file that exists and is empty.
    if (!save->is_null()) {
      if (!save->is_string()) return Quoted(Field::save) + " is neither base64 text nor null";
      s.save = RecordingFormat::FromBase64(save->get<std::string>());
      if (!s.save) return Quoted(Field::save) + " is not base64 text";
    }
    started = true;
    return {};
  }

  // The number of frames: no fewer than the run's lines reach, no more than a
  // run can have (RecordingFormat::kLongestRun).
  std::string Last(const json& o) {
    int64_t frames = 0;
    if (std::string fault = ReadWhole(o, Field::frames, 0, RecordingFormat::kLongestRun, frames); !fault.empty())
      return fault;
    // With the last line above in frame 40, a count of 40 is accepted and 39 is refused. A count
    // of 600 is fine as well: the run went on for 560 frames with nothing to record.
    if (frames < replay.frames_)
      return "the run has " + std::to_string(frames) + " frames, but a line above is in frame " +
             std::to_string(replay.frames_);
    replay.frames_ = frames;
    replay.complete_ = true;
    return {};
  }

  // An event, a time step or a screen, in a frame no earlier than the line
  // above's.
  std::string RunLine(const json& o) {
    Line l;
    if (std::string fault = ReadWhole(o, Field::frame, 1, RecordingFormat::kLongestRun, l.frame); !fault.empty())
      return fault;
    // While reading, frames_ holds the frame of the latest good line. Equal frames are allowed,
    // since one frame can have several events. BeforeStep stops at the first line of a later
    // frame, so an out-of-order line would be played late.
    if (l.frame < replay.frames_)
      return "frame " + std::to_string(l.frame) + " after a line in frame " + std::to_string(replay.frames_);
    std::string fault;
    // The first field found decides the kind: a line with both an event and a step is read as an
    // event, and its step is ignored.
    if (o.contains(Field::event))
      fault = Event(o, l);
    else if (o.contains(Field::step))
      fault = Step(o, l);
    else if (o.contains(Field::size))
      fault = Screen(o, l);
    else
      fault = "neither an " + Quoted(Field::event) + ", a " + Quoted(Field::step) + ", a " + Quoted(Field::size) +
              " nor the last line's " + Quoted(Field::frames);
    if (!fault.empty()) return fault;
    // Also serves as the run's length when the file ends without its last line.
    replay.frames_ = l.frame;
    replay.lines_.push_back(l);
    return {};
  }

  std::string Event(const json& o, Line& l) {
    const json& event = o.at(Field::event);
    // get_ref throws on a value of another type, so the string check has to come first.
    const std::optional<InputSystem::Kind> kind =
        event.is_string() ? RecordingFormat::KindNamed(event.get_ref<const std::string&>()) : std::nullopt;
    if (!kind) return Quoted(Field::event) + " is none of " + RecordingFormat::KindNames();
    l.what = What::Event;
    l.kind = *kind;
    switch (*kind) {
      case InputSystem::Kind::Move:
      case InputSystem::Kind::Down:
      case InputSystem::Kind::Up:
        if (std::string fault = ReadNumber(o, Field::x, l.x); !fault.empty()) return fault;
        return ReadNumber(o, Field::y, l.y);
      case InputSystem::Kind::KeyDown:
      case InputSystem::Kind::KeyUp: {
        const auto key = o.find(Field::key);
        if (key == o.end() || !key->is_string()) return "no " + Quoted(Field::key);
        l.key = RecordingFormat::KeyNamed(key->get_ref<const std::string&>());
        // KeyNamed answers Key::None for an unknown name and for "None" itself, so both are
        // refused. dump() shows the value as JSON, quotes included.
        if (l.key == Key::None) return Quoted(Field::key) + " names no key the game knows: " + key->dump();
        return {};
      }
      case InputSystem::Kind::Text: {
        const auto text = o.find(Field::text);
        if (text == o.end() || !text->is_string()) return "no " + Quoted(Field::text);
        const std::string& s = text->get_ref<const std::string&>();
        // An offset is kept rather than a view, because appending to texts_ may move its buffer.
        // FromFile's default limit keeps the offsets well within 32 bits.
        l.textBegin = static_cast<uint32_t>(replay.texts_.size());
        l.textLength = static_cast<uint32_t>(s.size());
        replay.texts_ += s;
        return {};
      }
      case InputSystem::Kind::Stick:
        // The stick shares x with the pointer events; BeforeStep hands it on as stickX.
        return ReadNumber(o, Field::x, l.x);
      case InputSystem::Kind::Release:
        return {};
    }
    return {};
  }

  std::string Step(const json& o, Line& l) {
    l.what = What::Step;
    if (std::string fault = ReadNumber(o, Field::step, l.step); !fault.empty()) return fault;
    // Zero is allowed and gives a frame in which no time passes.
    if (l.step < 0.0f) return Quoted(Field::step) + " is below 0";
    return {};
  }

  std::string Screen(const json& o, Line& l) {
    l.what = What::Screen;
    if (std::string fault = ReadSize(o, l.width, l.height); !fault.empty()) return fault;
    return ReadNumber(o, Field::dpi, l.dpi);
  }
};

InputReplay::Read InputReplay::FromFile(const std::string& path, size_t limit) {
  const AtomicFile::ReadResult file = AtomicFile::ReadFile(path, limit);
  if (file.status != AtomicFile::ReadStatus::read)
    return {nullptr, "cannot read the recording " + path + ": " +
                         (file.status == AtomicFile::ReadStatus::missing ? "no such file" : file.error)};
  // The view points into file.bytes, which lives until FromText returns; what the replay keeps is
  // copied into its own strings and vectors.
  return FromText(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()), path);
}

InputReplay::Read InputReplay::FromText(std::string_view text, const std::string& name) {
  auto replay = std::unique_ptr<InputReplay>(new InputReplay);
  replay->name_ = name;
  // Holds until the first step line; a recording without any plays at this step throughout.
  replay->step_ = HeadlessLoop::kStepSeconds;
  // Room for the lines at once rather than in doublings, which would hold
  // twice the room while they copy.
  replay->lines_.reserve(std::min(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
                                  text.size() / kShortestLine));
  Reading reading{*replay};
  // Counts blank lines as well, so the number in an error matches what an editor shows.
  int lineNumber = 0;
  for (size_t at = 0; at < text.size();) {
    const std::string_view line = NextLine(text, at);
    ++lineNumber;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // With exceptions turned off, bad JSON gives a discarded value, which is reported as a fault
    // of this line.
    const json o = json::parse(line, nullptr, false);
    const std::string fault = o.is_discarded() || !o.is_object() ? "not a JSON object" : reading.Next(o);
    if (!fault.empty()) return {nullptr, name + ": line " + std::to_string(lineNumber) + ": " + fault};
  }
  // Reached when the text has no lines or only blank ones; any other line would have started the
  // reading or returned its fault.
  if (!reading.started) return {nullptr, name + ": the file is empty: not an ironroad input recording"};
  return {std::move(replay), {}};
}

std::string InputReplay::Mismatch(std::string_view version, int width, int height) const {
  if (start_.version != version)
    return name_ + " was recorded by ironroad " + start_.version + "; this is ironroad " + std::string(version) +
           ", which may play it differently";
  if (start_.width != width || start_.height != height)
    return name_ + " was recorded on a " + std::to_string(start_.width) + "x" + std::to_string(start_.height) +
           " screen, not " + std::to_string(width) + "x" + std::to_string(height) + ": replay it with --size " +
           std::to_string(start_.width) + "x" + std::to_string(start_.height) + " or without --size";
  return {};
}

float InputReplay::BeforeStep(InputSystem& input) {
  // frame_ starts at 0, so the first call plays frame 1, matching the file's count.
  ++frame_;
  // Lines are in frame order, so the loop can stop at the first one of a later frame. They take
  // effect in file order: an event after a screen line of the same frame is fed once the new size
  // is set.
  for (; next_ < lines_.size() && lines_[next_].frame <= frame_; ++next_) {
    const Line& l = lines_[next_];
    switch (l.what) {
      case What::Event: {
        InputSystem::Entry entry;
        entry.kind = l.kind;
        entry.key = l.key;
        entry.position = {l.x, l.y};
        entry.stickX = l.x;
        // The view stays valid as long as the replay does, since texts_ no longer changes after
        // reading.
        entry.text = std::string_view(texts_).substr(l.textBegin, l.textLength);
        input.Feed(entry);
        break;
      }
      case What::Step:
        step_ = l.step;
        break;
      case What::Screen:
        Screen::SetSize(l.width, l.height);
        Screen::SetDpi(l.dpi);
        break;
    }
  }
  // A step line changes step_ for good: with 0.016 given in frame 30, frames 31 and later return
  // 0.016 too until another line replaces it.
  return step_;
}
