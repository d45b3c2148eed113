/*
 * Checks that loading the resources comes out the same from a directory on disk and from a map
 * held in memory, then tries the directory reader on its own. One map of files feeds both sides:
 * it is written to a temporary directory and loaded from there, then handed to an in-memory reader
 * and loaded again. Each load gets a new engine and log capture, and the fault counts and error
 * lines of the two are compared.
 */
#include "content/DataFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/LevelCatalogue.h"
#include "content/ResourceLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Files held in memory by their path inside the resources.
class HeldFiles final : public DataFiles {
 public:
  explicit HeldFiles(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  Found Read(const std::string& relative, uintmax_t most, std::string& text, std::string& why) const override {
    auto it = files_.find(relative);
    if (it == files_.end()) return Found::missing;
    // The limit is inclusive: a text of exactly that many bytes is read. A refused one leaves the
    // caller's text untouched and gives its reason in why.
    if (it->second.size() > most) {
      why = "too large";
      return Found::unusable;
    }
    text = it->second;
    return Found::text;
  }
  std::vector<std::string> Names(const std::string& folder) const override {
    std::vector<std::string> names;
    // The slash keeps a folder from matching another whose name merely starts the same. For
    // "templates" the key "templates/Crate.json" gives "Crate.json".
    for (const auto& [relative, text] : files_)
      if (relative.starts_with(folder + "/")) names.push_back(relative.substr(folder.size() + 1));
    return names;
  }

 private:
  std::map<std::string, std::string> files_;
};

struct Loaded {
  int faulty = 0;
  std::vector<std::string> errors;
  bool levels = false;
};

template <class Load>
Loaded LoadWith(Load load) {
  // The engine is made before the load and lives until the levels have been looked up. Only a bool
  // is kept of them, so the result holds nothing tied to this engine.
  Engine engine;
  LogCapture log;
  Loaded out;
  out.faulty = load();
  for (const auto& line : log.lines())
    if (line.level == Log::Level::Error) out.errors.push_back(line.text);
  out.levels = ResourceLoader::FindLevels() != nullptr;
  return out;
}

std::map<std::string, std::string> FilesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Forward slashes on every platform, so the keys match the paths and folder prefixes the
    // in-memory reader compares. The stream is binary to keep the bytes unchanged.
    files[fs::relative(entry.path(), root).generic_string()] = text.str();
  }
  return files;
}

}  // namespace

TEST(DataFiles, TheLoaderReadsFilesHeldInMemoryAsItReadsThemFromDisk) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
  };
  const Case cases[] = {
      {"the shipped resources", FilesUnder(fs::path(IRONROAD_SOURCE_DIR) / "resources")},
      {"faulty files",
       {{"SettingsData.json", R"({"otherSettings": {"fadeTime": "slow"}})"},
        {"templates/Crate.json", R"({"name": "Crate", "children": [{"template": "Missing"}]})"},
        {"templates/Crate copy.json", R"({"name": "Crate"})"},
        {"templates/notes.txt", "not read: only .json files are templates"},
        {"Levels/Levels.json", R"({"levelCount": 3})"},
        {"Levels/Level 1.json", "{ broken"},
        {"Levels/Level 2.json", R"({"name": "Level 2"})"},
        {"scenes/Boot.json", R"({"entities": [{"template": "Crate"}, 4]})"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const auto& [relative, text] : c.files) dir.Write(relative, text);
    const Loaded disk = LoadWith([&] { return ResourceLoader::LoadAll(dir.str()); });
    const HeldFiles held(c.files);
    const Loaded memory = LoadWith([&] { return ResourceLoader::LoadAll(held); });
    EXPECT_EQ(memory.faulty, disk.faulty);
    EXPECT_EQ(memory.errors, disk.errors);
    EXPECT_TRUE(memory.levels);
    if (c.files.count("templates/notes.txt") != 0) {
      EXPECT_GE(disk.faulty, 4);  // the settings, a template, two levels, the boot scene
      // The text in notes.txt is not JSON, so a line naming it would mean the loader had tried to
      // read it as a template.
      for (const std::string& line : disk.errors) EXPECT_EQ(line.find("notes.txt"), std::string::npos) << line;
    } else {
      EXPECT_EQ(disk.faulty, 0);
    }
  }
}

TEST(DataFiles, ADirectoryNamesEveryEntryOfAFolderAndNoneOfAMissingOne) {
  TempDir dir;
  dir.Write("templates/A.json", "{}");
  dir.Write("templates/notes.txt", "");
  dir.Write("templates/old/B.json", "{}");
  auto files = DataFiles::Directory(dir.path());
  std::vector<std::string> names = files->Names("templates");
  // Directory iteration has no set order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.json", "notes.txt", "old"}));
  EXPECT_TRUE(files->Names("scenes").empty());
  std::string text, why;
  EXPECT_EQ(files->Read("templates/A.json", 100, text, why), DataFiles::Found::text);
  EXPECT_EQ(text, "{}");
  // The folder exists, so it is unusable with a reason, unlike the absent Z.json below, which is
  // missing.
  EXPECT_EQ(files->Read("templates/old", 100, text, why), DataFiles::Found::unusable);
  EXPECT_EQ(why, "it is a directory");
  EXPECT_EQ(files->Read("templates/Z.json", 100, text, why), DataFiles::Found::missing);
}
