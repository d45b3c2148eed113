#pragma once

// A resources directory of the fuzz targets' own, filled from one input per run and
// read by the resource loader as the game reads its data: the input holds the files'
// texts one after another, each ended by a zero byte, and the target names the files
// they become. An empty text leaves its file out, so a missing file is tried as well.
// Every error line must name the file it is about, and a load that counts no faulty
// file must log no error; anything else aborts, which libFuzzer reports as a finding.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Finding.h"
#include "content/ResourceLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

class DataDirectory {
 public:
  DataDirectory() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    root_ = base / ("ironroad-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_, ec);
    for (const char* sub : {"templates", "Levels", "scenes"}) std::filesystem::create_directories(root_ / sub);
  }
  ~DataDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  DataDirectory(const DataDirectory&) = delete;
  DataDirectory& operator=(const DataDirectory&) = delete;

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

  // Writes text as the file at `relative`, or leaves the file out when it is empty.
  void Put(const std::string& relative, std::string_view text) {
    if (text.empty()) return;
    std::ofstream(root_ / relative, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    written_.push_back(relative);
  }

  // Loads the directory into a new engine, checks the error lines, and empties it.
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
    {
      Engine engine;
      faulty = ResourceLoader::LoadAll(root_.string());
    }
    Log::SetSink(std::move(previous));
    std::error_code ec;
    for (const std::string& relative : written_) std::filesystem::remove(root_ / relative, ec);
    written_.clear();
    if (unnamed) Finding("fuzz", "an error line names no file", first);
    if (faulty < 0) Finding("fuzz", "a negative count of faulty files", std::to_string(faulty));
    if (faulty == 0 && errors > 0) Finding("fuzz", "errors were logged but no file counted faulty", std::to_string(errors));
  }

 private:
  std::filesystem::path root_;
  std::vector<std::string> written_;
};
