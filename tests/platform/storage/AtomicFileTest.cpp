/*
 * Checks replacing, reading and sweeping files against real scratch directories, with failures
 * provoked through the kernel rather than a mock: a file size limit cuts a write short, a FIFO
 * would block a careless read, and a forked child dies while writing. Results are judged by the
 * returned status and by what the directory holds afterwards, so a stray temporary shows up as an
 * extra entry. The size limit and the SIGXFSZ disposition belong to the whole process, so they are
 * put back after the call or set only in a child.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/storage/ScratchDirectory.h"

namespace {

// Reads through a plain stream, so that AtomicFile is not the witness of its own writes. A file
// that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary: it closes at the end of the statement, so the bytes are in the file
// before the next step looks at it.
void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Caps the size of any file this process writes, for the span of one call,
// so a write fails part-way as it would on a full disk.
template <class Fn>
bool WithFileSizeLimit(rlim_t bytes, Fn&& fn) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ kills the process; with it ignored, the write past the limit fails with
  // EFBIG and the caller can handle it.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit capped = old;
  // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
  // limit, but could not restore a lowered hard limit.
  capped.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &capped);
  // The call must return normally, since the limit and the handler are restored by the plain
  // statements after it.
  bool result = fn();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  return result;
}

}  // namespace

TEST(AtomicFile, ReplaceWritesExactBytesAndLeavesOnlyTheTarget) {
  ScratchDirectory dir;
  const std::string target = dir / "save.data";
  // Zero bytes, a newline and 0xFF would expose any handling as text or as a C string.
  const std::vector<uint8_t> first = {0x00, 0x01, 0xFF, 0x0A, 0x00};
  std::string error;
  ASSERT_TRUE(AtomicFile::Replace(target, first, &error)) << error;
  EXPECT_EQ(AtomicFile::Read(target), first);

  // A shorter second version must not keep the tail of the first.
  ASSERT_TRUE(AtomicFile::Replace(target, std::string_view("ab"), &error)) << error;
  EXPECT_EQ(Slurp(target), "ab");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data"}));
  // The mode must be exactly 0600: readable and writable by the owner, nothing for others.
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(AtomicFile, FailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
  struct Case {
    const char* name;
    std::function<bool(ScratchDirectory&, std::string& error)> attempt;
    std::vector<std::string> entriesAfter;
  };
  // 64 KiB against a limit of 4096 bytes, so the write can start but not finish.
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
         // The inner directory makes the target non-empty, so it could not be removed as an empty
         // directory either. The entry list shows just the top level, hence "slot" without "keep".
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

  // An empty file is a present value holding no bytes, which keeps it apart from a failed read.
  Put(dir / "empty", "");
  auto empty = AtomicFile::Read(dir / "empty");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(AtomicFile::Exists(dir / "empty"));
}

namespace {

// Runs a read on a helper thread. A read that blocks (on a FIFO whose writer we
// hold open) is a failure; the writer is then closed so the thread can end.
AtomicFile::ReadResult ReadWithoutBlocking(const std::string& path, size_t limit, int& heldWriter) {
  // The lambda borrows path and limit by reference; that holds because get() waits for the thread
  // before this function returns.
  auto read = std::async(std::launch::async, [&] { return AtomicFile::ReadFile(path, limit); });
  if (read.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "reading " << path << " blocked";
    // Closing the last writer gives the blocked reader end of file. The -1 tells the caller not to
    // close the descriptor a second time.
    if (heldWriter >= 0) ::close(heldWriter);
    heldWriter = -1;
  }
  return read.get();
}

}  // namespace

TEST(AtomicFile, ReadTakesOnlyARegularFileOfBoundedSize) {
  using Status = AtomicFile::ReadStatus;
  struct Case {
    const char* name;
    std::function<std::string(ScratchDirectory&)> make;  // gives the path to read
    size_t limit;
    Status status;
    const char* says;  // part of the reason, or the bytes read
  };
  const size_t big = AtomicFile::kReadLimit;
  // The limit is inclusive: with a limit of 4, the four bytes "abcd" are read and the five of
  // "abcde" are refused.
  const Case cases[] = {
      {"a regular file", [](ScratchDirectory& d) { Put(d / "f", "abcd"); return d / "f"; }, 4, Status::read, "abcd"},
      {"an empty file", [](ScratchDirectory& d) { Put(d / "f", ""); return d / "f"; }, 4, Status::read, ""},
      {"a link to a regular file",
       [](ScratchDirectory& d) {
         Put(d / "f", "xy");
         std::filesystem::create_symlink(d / "f", d / "link");
         return d / "link";
       },
       4, Status::read, "xy"},
      {"nothing there", [](ScratchDirectory& d) { return d / "absent"; }, 4, Status::missing, ""},
      {"one byte over the limit", [](ScratchDirectory& d) { Put(d / "f", "abcde"); return d / "f"; }, 4,
       Status::unreadable, "5 bytes, more than the 4"},
      {"a sparse file past the default limit",
       [big](ScratchDirectory& d) {
         Put(d / "f", "");
         // Growing the file writes no data, so 16777217 bytes of length take almost no disk space.
         std::filesystem::resize_file(d / "f", big + 1);
         return d / "f";
       },
       big, Status::unreadable, "more than the 16777216"},
      {"a directory",
       [](ScratchDirectory& d) {
         std::filesystem::create_directory(d / "dir");
         return d / "dir";
       },
       4, Status::unreadable, "a directory, not a regular file"},
      {"a FIFO",
       [](ScratchDirectory& d) {
         ::mkfifo((d / "fifo").c_str(), 0600);
         return d / "fifo";
       },
       4, Status::unreadable, "a FIFO, not a regular file"},
      {"a link to an endless device",
       [](ScratchDirectory& d) {
         // The device reports no useful size and never reaches end of file, so a size check alone
         // would not stop the read; the file type has to.
         std::filesystem::create_symlink("/dev/zero", d / "link");
         return d / "link";
       },
       big, Status::unreadable, "a symbolic link to a character device, not a regular file"},
      {"a link to nothing",
       [](ScratchDirectory& d) {
         // The link itself exists, so this counts as unreadable, whereas a name with no entry at
         // all is missing.
         std::filesystem::create_symlink(d / "gone", d / "link");
         return d / "link";
       },
       4, Status::unreadable, "a symbolic link to nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const std::string path = c.make(dir);
    // A writer that never writes: a reader that opens and reads the FIFO would wait forever.
    struct stat st{};
    // O_RDWR opens a FIFO on Linux without waiting for a peer; a non-blocking write-only open
    // would fail while there is no reader. Other kinds of file get -1.
    int writer = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode) ? ::open(path.c_str(), O_RDWR | O_NONBLOCK) : -1;
    AtomicFile::ReadResult r = ReadWithoutBlocking(path, c.limit, writer);
    EXPECT_EQ(r.status, c.status) << r.error;
    if (c.status == Status::read) {
      EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), c.says);
    } else {
      // For the missing case the expected text is empty and matches any reason, so there only the
      // status and the empty bytes are tested.
      EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
      EXPECT_TRUE(r.bytes.empty());
    }
    if (writer >= 0) ::close(writer);
  }
}

TEST(AtomicFile, StaleTemporariesOfTheTargetAndNothingElseAreRemoved) {
  ScratchDirectory dir;
  ScratchDirectory outside;
  Put(outside / "kept", "not ours");
  const std::vector<std::string> leftovers = {".save.data.tmp-AbC123", ".save.data.tmp-zz9900"};
  for (const auto& name : leftovers) Put(dir / name, "half a save");
  const std::vector<std::string> others = {
      "save.data",
      ".save.data.tmp-abc12",    // too short for the pattern
      ".save.data.tmp-abc1234",  // too long
      ".save.data.tmp-ab_123",   // not a letter or digit
      ".other.data.tmp-abc123",  // another target's
      "save.data.tmp-abc123",    // no leading dot
      ".save.data.tmp-dir123",   // a directory
      ".save.data.tmp-lnk123",   // a link, to a file elsewhere
      ".save.data.tmp-busy12",   // held by a Replace in progress
  };
  // Every name starts as a plain file; the directory and link cases are then swapped in under
  // their names.
  for (const auto& name : others) Put(dir / name, "x");
  std::filesystem::remove(dir / ".save.data.tmp-dir123");
  std::filesystem::create_directory(dir / ".save.data.tmp-dir123");
  std::filesystem::remove(dir / ".save.data.tmp-lnk123");
  std::filesystem::create_symlink(outside / "kept", dir / ".save.data.tmp-lnk123");
  // A flock lock belongs to the open file description, so a second open of the file conflicts with
  // it even within this process.
  int busy = ::open((dir / ".save.data.tmp-busy12").c_str(), O_RDWR);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);

  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir / "save.data"), 2);
  std::vector<std::string> expected = others;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Entries(), expected);
  EXPECT_EQ(Slurp(outside / "kept"), "not ours");

  // Once its writer is gone, the file is a leftover too; a Replace sweeps before it writes.
  ::close(busy);
  // Puts one swept name back, so the Replace below has two leftovers to clear: this one and the
  // one just unlocked.
  Put(dir / leftovers[0], "half a save");
  ASSERT_TRUE(AtomicFile::Replace(dir / "save.data", std::string_view("whole")));
  expected.erase(std::find(expected.begin(), expected.end(), ".save.data.tmp-busy12"));
  EXPECT_EQ(dir.Entries(), expected);
  EXPECT_EQ(Slurp(dir / "save.data"), "whole");
}

TEST(AtomicFile, AWriterKilledPartWayLeavesATemporaryTheNextReplaceClears) {
  ScratchDirectory dir;
  Put(dir / "save.data", "old contents");
  // The child dies in the middle of its write, as a game killed while saving does.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // SIGXFSZ normally dumps core, and the zero core limit prevents that file. Hard limits may be
    // lowered too, because the child never needs them back.
    rlimit none{0, 0}, small{4096, 4096};
    ::setrlimit(RLIMIT_CORE, &none);
    ::setrlimit(RLIMIT_FSIZE, &small);
    // An ignored signal stays ignored across fork, so the default is set explicitly; otherwise the
    // write would merely fail and the child could tidy up.
    std::signal(SIGXFSZ, SIG_DFL);
    AtomicFile::Replace(dir / "save.data", std::string(64 * 1024, 'n'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the child was to die while writing";
  std::vector<std::string> entries = dir.Entries();
  ASSERT_EQ(entries.size(), 2u);
  // The temporary comes first because entries are sorted and its leading dot sorts before the "s"
  // of "save.data".
  EXPECT_TRUE(entries[0].starts_with(AtomicFile::TemporaryPrefix("save.data"))) << entries[0];
  EXPECT_EQ(Slurp(dir / "save.data"), "old contents");

  // The child's descriptors closed when it died, so no lock of its own can still mark the
  // temporary as in use.
  ASSERT_TRUE(AtomicFile::Replace(dir / "save.data", std::string_view("new")));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"save.data"}));
}
