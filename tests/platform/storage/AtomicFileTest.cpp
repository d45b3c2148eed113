#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/ScratchDirectory.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Caps the size of any file this process writes, for the span of one call,
// so a write fails part-way as it would on a full disk.
template <class Fn>
bool WithFileSizeLimit(rlim_t bytes, Fn&& fn) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit capped = old;
  capped.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &capped);
  bool result = fn();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  return result;
}

}  // namespace

TEST(AtomicFile, ReplaceWritesExactBytesAndLeavesOnlyTheTarget) {
  ScratchDirectory dir;
  const std::string target = dir / "save.data";
  const std::vector<uint8_t> first = {0x00, 0x01, 0xFF, 0x0A, 0x00};
  std::string error;
  ASSERT_TRUE(AtomicFile::Replace(target, first, &error)) << error;
  EXPECT_EQ(AtomicFile::Read(target), first);

  // A shorter second version must not keep the tail of the first.
  ASSERT_TRUE(AtomicFile::Replace(target, std::string_view("ab"), &error)) << error;
  EXPECT_EQ(Slurp(target), "ab");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data"}));
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(AtomicFile, FailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
  struct Case {
    const char* name;
    std::function<bool(ScratchDirectory&, std::string& error)> attempt;
    std::vector<std::string> entriesAfter;
  };
  const std::string big(64 * 1024, 'n');
  const Case cases[] = {
      {"write fails part-way (disk full)",
       [&](ScratchDirectory& d, std::string& error) {
         return WithFileSizeLimit(4096, [&] { return AtomicFile::Replace(d / "save.data", big, &error); });
       },
       {"save.data"}},
      {"directory is missing",
       [&](ScratchDirectory& d, std::string& error) {
         return AtomicFile::Replace(d / "missing/save.data", std::string_view("new"), &error);
       },
       {"save.data"}},
      {"target is a directory",
       [&](ScratchDirectory& d, std::string& error) {
         std::filesystem::create_directories(d / "slot/keep");
         return AtomicFile::Replace(d / "slot", std::string_view("new"), &error);
       },
       {"save.data", "slot"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    Put(dir / "save.data", "old contents");
    std::string error;
    EXPECT_FALSE(c.attempt(dir, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Slurp(dir / "save.data"), "old contents");
    EXPECT_EQ(dir.Entries(), c.entriesAfter);
  }
}

TEST(AtomicFile, ReadReportsWhatIsWrong) {
  ScratchDirectory dir;
  std::string error;
  EXPECT_FALSE(AtomicFile::Read(dir / "absent", &error).has_value());
  EXPECT_NE(error.find("absent"), std::string::npos) << error;
  EXPECT_FALSE(AtomicFile::Read(dir.path(), &error).has_value());
  EXPECT_FALSE(AtomicFile::Exists(dir.path()));

  Put(dir / "empty", "");
  auto empty = AtomicFile::Read(dir / "empty");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(AtomicFile::Exists(dir / "empty"));
}
