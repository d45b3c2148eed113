#include "app/InputReplay.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/HeadlessLoop.h"
#include "platform/camera/Screen.h"

InputReplay::Read InputReplay::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, "cannot read the recording " + path + ": " + std::strerror(errno)};
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return FromText(text, path);
}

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
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const json o = json::parse(line, nullptr, false);
    if (o.is_discarded() || !o.is_object()) return fail("not a JSON object");

    if (!started) {
      const auto kind = o.find("recording");
      if (kind == o.end() || !kind->is_string() || kind->get<std::string>() != RecordingFormat::kName)
        return fail("not an ironroad input recording (its first line names no \"recording\": \"" +
                    std::string(RecordingFormat::kName) + "\")");
      RecordingFormat::Start& s = replay->start_;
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
        s.save = RecordingFormat::FromBase64(save->get<std::string>());
        if (!s.save) return fail("\"save\" is not base64 text");
      }
      started = true;
      continue;
    }
    if (replay->complete_) return fail("a line after the last one (\"frames\")");

    if (o.contains("frames")) {
      int64_t frames = 0;
      if (fault = integer(o, "frames", 0, INT64_MAX / 2, frames); !fault.empty()) return fail(fault);
      if (frames < replay->frames_)
        return fail("the run has " + std::to_string(frames) + " frames, but a line above is in frame " +
                    std::to_string(replay->frames_));
      replay->frames_ = frames;
      replay->complete_ = true;
      continue;
    }

    Line l;
    if (fault = integer(o, "frame", 1, INT64_MAX / 2, l.frame); !fault.empty()) return fail(fault);
    if (l.frame < replay->frames_)
      return fail("frame " + std::to_string(l.frame) + " after a line in frame " + std::to_string(replay->frames_));
    if (const auto event = o.find("event"); event != o.end()) {
      const std::optional<InputSystem::Kind> kind =
          event->is_string() ? RecordingFormat::KindNamed(event->get_ref<const std::string&>()) : std::nullopt;
      if (!kind) return fail("\"event\" is none of " + RecordingFormat::KindNames());
      l.what = What::Event;
      l.entry.kind = *kind;
      switch (*kind) {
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
          l.entry.key = RecordingFormat::KeyNamed(key->get_ref<const std::string&>());
          if (l.entry.key == Key::None) return fail("\"key\" names no key the game knows: " + key->dump());
          break;
        }
        case InputSystem::Kind::Text: {
          const auto t = o.find("text");
          if (t == o.end() || !t->is_string()) return fail("no \"text\"");
          const std::string& s = t->get_ref<const std::string&>();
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
  return {std::move(replay), {}};
}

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

float InputReplay::BeforeStep(InputSystem& input) {
  ++frame_;
  for (; next_ < lines_.size() && lines_[next_].frame <= frame_; ++next_) {
    const Line& l = lines_[next_];
    switch (l.what) {
      case What::Event:
        input.Feed(l.entry);
        break;
      case What::Step:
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
