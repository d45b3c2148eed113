/*
 * Checks how a damaged file is set aside by renaming: it takes the ".unreadable" name, earlier
 * ones move up one number, and the one at ".4" is dropped when all five names are taken. The tests
 * compare directory contents before and after, and check that the described text agrees with the
 * outcome. A move that fails at its first step must leave everything as it was.
 */
#include "platform/storage/DamagedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/ScratchDirectory.h"

namespace {

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every entry by name: a file's text, or "<dir>".
std::map<std::string, std::string> Contents(const ScratchDirectory& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    std::string text = "<dir>";
    // The check follows links. Whatever is not a regular file keeps the "<dir>" text, and nothing
    // inside a subdirectory is looked at.
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Keyed by name, so the unspecified order of directory iteration does not affect comparisons.
    out[e.path().filename().string()] = text;
  }
  return out;
}

}  // namespace

TEST(DamagedFile, EachOneSetAsideIsKeptUpToTheLimitNewestFirst) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> before;  // besides save.data ("damaged")
    std::map<std::string, std::string> after;
    const char* replaced;  // file name, or "" for none
  };
  // With all five names taken, "4" is lost, "3" moves to .4, "2" to .3, "1" to .2 and "0" to .1,
  // which frees the plain name for "damaged". In the gap case .1 is free, so only "0" moves and .2
  // stays put.
  const Case cases[] = {
      {"the first one", {}, {{"save.data.unreadable", "damaged"}}, ""},
      {"a second one moves the first up",
       {{"save.data.unreadable", "first"}},
       {{"save.data.unreadable", "damaged"}, {"save.data.unreadable.1", "first"}},
       ""},
      {"all names taken: the oldest goes",
       {{"save.data.unreadable", "0"},
        {"save.data.unreadable.1", "1"},
        {"save.data.unreadable.2", "2"},
        {"save.data.unreadable.3", "3"},
        {"save.data.unreadable.4", "4"}},
       {{"save.data.unreadable", "damaged"},
        {"save.data.unreadable.1", "0"},
        {"save.data.unreadable.2", "1"},
        {"save.data.unreadable.3", "2"},
        {"save.data.unreadable.4", "3"}},
       "save.data.unreadable.4"},
      {"a gap stops the move up",
       {{"save.data.unreadable", "0"}, {"save.data.unreadable.2", "2"}},
       {{"save.data.unreadable", "damaged"}, {"save.data.unreadable.1", "0"}, {"save.data.unreadable.2", "2"}},
       ""},
      {"other names are left alone",
       {{"save.data.unreadable.9", "nine"}, {"save.data.old", "old"}},
       {{"save.data.unreadable", "damaged"}, {"save.data.unreadable.9", "nine"}, {"save.data.old", "old"}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    Put(dir / "save.data", "damaged");
    for (const auto& [name, text] : c.before) Put(dir / name, text);
    DamagedFile::Outcome o = DamagedFile::SetAside(dir / "save.data");
    EXPECT_TRUE(o.moved) << o.error;
    EXPECT_EQ(o.asidePath, dir / "save.data.unreadable");
    // The outcome carries a full path, or an empty string when nothing was dropped.
    EXPECT_EQ(o.replaced, std::string(c.replaced).empty() ? std::string() : dir / c.replaced);
    EXPECT_EQ(Contents(dir), c.after);
    const std::string said = o.Describe();
    EXPECT_NE(said.find("moved to " + o.asidePath), std::string::npos) << said;
    // The text may mention the oldest file exactly when one was replaced.
    EXPECT_EQ(said.find("oldest") != std::string::npos, !o.replaced.empty()) << said;
  }
}

TEST(DamagedFile, AFileThatCannotBeMovedIsReportedAsStillInPlace) {
  // The oldest name is taken by a directory with something in it: the move up
  // fails at its first step, before anything has changed.
  ScratchDirectory dir;
  Put(dir / "save.data", "damaged");
  // Fills the first four names, the plain one and .1 to .3, so the move up has to reach .4.
  for (int n = 0; n < 4; ++n) Put(DamagedFile::AsidePath(dir / "save.data", n), std::to_string(n));
  // A file cannot be renamed over a directory, so moving .3 to .4 fails.
  std::filesystem::create_directories(dir / "save.data.unreadable.4/inside");
  const auto before = Contents(dir);

  DamagedFile::Outcome o = DamagedFile::SetAside(dir / "save.data");
  EXPECT_FALSE(o.moved);
  EXPECT_TRUE(o.replaced.empty());
  EXPECT_NE(o.errorNumber, 0);
  // Nothing has changed because the moves run from the highest number down: .3 to .4 comes first,
  // and its failure stops the rest.
  EXPECT_EQ(Contents(dir), before);
  const std::string said = o.Describe();
  EXPECT_NE(said.find("could not be moved to " + dir / "save.data.unreadable"), std::string::npos) << said;
  EXPECT_NE(said.find("save.data.unreadable.3 to save.data.unreadable.4"), std::string::npos) << said;
  EXPECT_NE(said.find("it is still " + dir / "save.data"), std::string::npos) << said;
}

TEST(DamagedFile, WhatIsSetAsideNeedNotBeARegularFile) {
  ScratchDirectory dir;
  // The directory has content, so it must be renamed as a whole.
  std::filesystem::create_directories(dir / "save.data/inside");
  DamagedFile::Outcome o = DamagedFile::SetAside(dir / "save.data");
  EXPECT_TRUE(o.moved) << o.error;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "save.data.unreadable/inside"));

  // Reading through this link would never end, so setting it aside must act on the link and not on
  // its target.
  std::filesystem::create_symlink("/dev/zero", dir / "save.data");
  o = DamagedFile::SetAside(dir / "save.data");
  EXPECT_TRUE(o.moved) << o.error;
  EXPECT_EQ(std::filesystem::read_symlink(dir / "save.data.unreadable"), "/dev/zero");
  // The directory set aside first has moved up like any other entry, with its content intact.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "save.data.unreadable.1/inside"));
  // symlink_status looks at the name itself, so a link left behind would be noticed whatever it
  // points to.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "save.data")));
}
