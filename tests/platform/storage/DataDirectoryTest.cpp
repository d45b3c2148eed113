/*
 * Checks how the game's data directory is chosen, opened and turned into file paths. The choice is
 * tested on plain strings, while opening works on real folders below a ScratchDirectory, with
 * XDG_DATA_HOME and HOME replaced through EnvOverride for one scope. An open either succeeds with
 * a path or fails with an empty path and an error that names the path asked for.
 */
#include "platform/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/storage/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The text getenv returns may change once setenv runs, so it is copied first. A variable that
    // was not set leaves old_ without a value, which the destructor tells apart from one set to an
    // empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvOverride() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(DataDirectory, ChoiceFollowsExplicitThenXdgThenHome) {
  struct Case {
    const char* explicitDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An empty string stands for a value that is not there. "/xdg" and "/xdg/" both give
  // "/xdg/ironroad", so a trailing slash is not doubled, and with nothing to go by the choice is
  // empty.
  const Case cases[] = {
      {"/games/mine", "/xdg", "/home/p", "/games/mine"},
      {"relative/dir", "/xdg", "/home/p", "relative/dir"},  // given by the player: as given
      {"", "/xdg", "/home/p", "/xdg/ironroad"},
      {"", "/xdg/", "/home/p", "/xdg/ironroad"},
      {"", "xdg-relative", "/home/p", "/home/p/.local/share/ironroad"},  // a relative XDG value is ignored
      {"", "", "/home/p", "/home/p/.local/share/ironroad"},
      {"", "", "/home/p/", "/home/p/.local/share/ironroad"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.explicitDir) + " | " + c.xdg + " | " + c.home);
    EXPECT_EQ(DataDirectory::Choose(c.explicitDir, c.xdg, c.home), c.expected);
  }
}

TEST(DataDirectory, OpenCreatesAMissingDirectoryPrivately) {
  ScratchDirectory scratch;
  {
    DataDirectory dir = DataDirectory::Open(scratch / "deep/er/data");
    ASSERT_TRUE(dir.ok()) << dir.error();
    EXPECT_TRUE(fs::is_directory(dir.path()));
    // Owner-only access is 0700; comparing all the permission bits makes the test fail if group or
    // others get even one.
    EXPECT_EQ(fs::status(dir.path()).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  {
    EnvOverride xdg("XDG_DATA_HOME", scratch.path().c_str());
    DataDirectory dir = DataDirectory::Open();
    ASSERT_TRUE(dir.ok()) << dir.error();
    EXPECT_EQ(dir.path(), scratch / "ironroad");
    EXPECT_TRUE(fs::is_directory(dir.path()));
    // Opening again finds it.
    EXPECT_TRUE(DataDirectory::Open().ok());
  }
  {
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    // The joined string is a temporary, which is enough because setenv copies the value before the
    // statement ends.
    EnvOverride home("HOME", (scratch / "home").c_str());
    DataDirectory dir = DataDirectory::Open();
    ASSERT_TRUE(dir.ok()) << dir.error();
    EXPECT_EQ(dir.path(), scratch / "home/.local/share/ironroad");
  }
}

TEST(DataDirectory, OpenFailsWithAReasonWhenAFileIsInTheWay) {
  ScratchDirectory scratch;
  std::ofstream(scratch / "blocker") << "x";
  // The first path is the file itself, the second would need that file as its parent folder.
  for (const std::string& path : {scratch / "blocker", scratch / "blocker/below"}) {
    SCOPED_TRACE(path);
    DataDirectory dir = DataDirectory::Open(path);
    EXPECT_FALSE(dir.ok());
    EXPECT_TRUE(dir.path().empty());
    EXPECT_NE(dir.error().find(path), std::string::npos) << dir.error();
  }
}

TEST(DataDirectory, FilePathKeepsNamesInsideTheDirectory) {
  DataDirectory dir = DataDirectory::At("/data/ironroad");
  struct Case {
    const char* name;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"save.data", "/data/ironroad/save.data"},
      {".hidden", "/data/ironroad/.hidden"},
      {"..", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
      {"../outside", std::nullopt},
      {"sub/file", std::nullopt},
      {"/etc/passwd", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dir.FilePath(c.name), c.expected);
  }
  // The length of 3 keeps the zero byte in the name. Without it the view would end after "a",
  // which is an ordinary name.
  EXPECT_EQ(dir.FilePath(std::string_view("a\0b", 3)), std::nullopt);
  EXPECT_EQ(DataDirectory().FilePath("save.data"), std::nullopt);  // no directory, no files
}
