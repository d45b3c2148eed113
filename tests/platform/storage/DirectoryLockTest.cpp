// One game at a time on a data directory: the lock a second taker finds busy,
// that the system lets go of with the process, and that tools only look for.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/storage/DirectoryLock.h"
#include "platform/storage/ScratchDirectory.h"

TEST(DirectoryLock, ASecondTakerFindsItBusyUntilTheFirstLetsGo) {
  ScratchDirectory dir;
  {
    // Held until the end of the enclosing block, which is what lets the Take after the block
    // succeed.
    const DirectoryLock first = DirectoryLock::Take(dir.path());
    ASSERT_TRUE(first.held()) << first.message();
    EXPECT_TRUE(first.message().empty());
    struct Case {
      const char* name;
      // Both ways of taking the lock have the same signature, so one loop puts them through the
      // same checks.
      DirectoryLock (*take)(const std::string&);
    };
    const Case cases[] = {{"Take", DirectoryLock::Take}, {"TakeIfPresent", DirectoryLock::TakeIfPresent}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const DirectoryLock second = c.take(dir.path());
      EXPECT_EQ(second.status(), DirectoryLock::Status::busy);
      // The holder is this very process, so its own id is expected: a second lock is refused even
      // inside one process.
      EXPECT_EQ(second.message(), "the data directory " + dir.path() + " is in use by another game (process " +
                                      std::to_string(::getpid()) + ")");
    }
  }
  // Each lock here is a temporary, released at the end of its own statement, so the second line
  // finds the directory free again.
  EXPECT_TRUE(DirectoryLock::Take(dir.path()).held());
  EXPECT_TRUE(DirectoryLock::TakeIfPresent(dir.path()).held());
}

TEST(DirectoryLock, IsLetGoWhenTheHoldingProcessDiesWithoutCleaningUp) {
  ScratchDirectory dir;
  // The child reports through this pipe once it has tried the lock, so the parent cannot get there
  // first.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves only by _exit or by the kill, so no destructor runs in it: neither the
  // lock's, which would be a clean release, nor that of its copy of the scratch directory, which
  // would delete the folder the parent still uses.
  if (child == 0) {
    const DirectoryLock lock = DirectoryLock::Take(dir.path());
    const char held = lock.held() ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(2);
    for (;;) ::pause();  // killed below, with the lock still held
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(held, 'y');
  const DirectoryLock whileAlive = DirectoryLock::Take(dir.path());
  EXPECT_EQ(whileAlive.status(), DirectoryLock::Status::busy);
  EXPECT_NE(whileAlive.message().find("(process " + std::to_string(child) + ")"), std::string::npos)
      << whileAlive.message();
  ::kill(child, SIGKILL);
  int status = 0;
  // A signal takes effect in its own time. Waiting until the child has ended makes sure the system
  // has dropped its lock before the next Take.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(DirectoryLock::Take(dir.path()).held());
}

TEST(DirectoryLock, ToolsLeaveAFolderWithoutALockFileAsItWas) {
  ScratchDirectory dir;
  EXPECT_TRUE(DirectoryLock::TakeIfPresent(dir.path()).held());
  // The result counts as held although there was no lock file, and none was created for it.
  EXPECT_TRUE(dir.Entries().empty());
  { const DirectoryLock game = DirectoryLock::Take(dir.path()); }
  // Letting go leaves the file in place; only the lock on it ends.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{std::string(DirectoryLock::kFileName)});
}

TEST(DirectoryLock, ADirectoryThatCannotHoldALockSaysWhy) {
  ScratchDirectory dir;
  const std::string gone = dir / "gone";
  const DirectoryLock lock = DirectoryLock::Take(gone);
  EXPECT_EQ(lock.status(), DirectoryLock::Status::failed);
  // The message goes on with the system's own reason, so the two parts are looked for separately.
  EXPECT_NE(lock.message().find("cannot lock the data directory " + gone), std::string::npos) << lock.message();
  EXPECT_NE(lock.message().find("No such file or directory"), std::string::npos) << lock.message();
}
