#pragma once

// The resources of a data fuzz target, filled from one input per run and read by the
// resource loader as the game reads its data: the input holds the files' texts one
// after another, each ended by a zero byte, and the target names the files they
// become. An empty text leaves its file out, so a missing file is tried as well.
// The files are held in memory and handed to the loader as its files (a disk in
// between would cost more than the reading itself). One engine serves every run: its
// resources and other engine-local values are dropped after each load, so each load
// starts as in a new engine without the cost of making one.
// Every error line must name the file it is about, and a load that counts no faulty
// file must log no error; anything else aborts, which libFuzzer reports as a finding.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Finding.h"
#include "content/DataFiles.h"
#include "content/ResourceLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

class InputFiles final : public DataFiles {
 public:
  // The input's texts, at most `most` of them (the last one takes the rest).
  static std::vector<std::string_view> Split(const std::uint8_t* data, std::size_t size, std::size_t most) {
    std::vector<std::string_view> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (parts.size() + 1 < most) {
      const std::size_t end = rest.find('\0');
      if (end == std::string_view::npos) break;
      parts.push_back(rest.substr(0, end));
      rest.remove_prefix(end + 1);
    }
    if (rest.ends_with('\0')) rest.remove_suffix(1);  // the last text's own end
    parts.push_back(rest);
    return parts;
  }

  // Holds text as the file at `relative` (a view into the input, kept until Load
  // ends), or leaves the file out when it is empty.
  void Put(const std::string& relative, std::string_view text) {
    if (!text.empty()) files_[relative] = text;
  }

  // Loads the files, checks the error lines, and empties the directory and the engine.
  void Load() {
    int errors = 0;
    bool unnamed = false;
    std::string first;
    Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
      if (level != Log::Level::Error) return;
      ++errors;
      if (!line.starts_with("resources/")) {
        unnamed = true;
        if (first.empty()) first = line;
      }
    });
    int faulty = 0;
    faulty = ResourceLoader::LoadAll(*this);
    engine_.ClearLocals();
    Log::SetSink(std::move(previous));
    files_.clear();
    if (unnamed) Finding("fuzz", "an error line names no file", first);
    if (faulty < 0) Finding("fuzz", "a negative count of faulty files", std::to_string(faulty));
    if (faulty == 0 && errors > 0) Finding("fuzz", "errors were logged but no file counted faulty", std::to_string(errors));
  }

  // The loader's files: what Put holds, every other one missing; no file here is
  // larger than an input, far below the loader's limit.
  Found Read(const std::string& relative, std::uintmax_t most, std::string& text, std::string& why) const override {
    const auto it = files_.find(relative);
    if (it == files_.end()) return Found::missing;
    if (it->second.size() > most) {
      why = "larger than the loader reads";
      return Found::unusable;
    }
    text.assign(it->second);
    return Found::text;
  }
  std::vector<std::string> Names(const std::string& folder) const override {
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    for (const auto& [relative, text] : files_)
      if (relative.starts_with(prefix)) names.push_back(relative.substr(prefix.size()));
    return names;
  }

 private:
  Engine engine_;
  std::map<std::string, std::string_view> files_;
};
