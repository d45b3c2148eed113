// The player's switches in their file beside the save: what is written is read
// back, and every file that cannot be used gives the defaults with one warning.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "framework/PreferencesFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using StandardAssets::Preferences;
using StandardAssets::PreferencesFile;

namespace {

// Several of the refused texts below switch something off, so a file that was applied only in part
// would not compare equal to this.
constexpr Preferences::Values kAllOn{true, true, true};

// Each round writes over the file of the round before, so a write that left old bytes behind would
// show up in the next read.
TEST(PreferencesFile, EveryCombinationOfSwitchesIsReadBackAsWritten) {
  TempDir dir;
  const std::string path = dir.str() + "/" + PreferencesFile::kFileName;
  const LogCapture log;
  for (int bits = 0; bits < 8; ++bits) {
    // Bits 0, 1 and 2 stand for sound, music and haptics, in the order of the fields: 5 is sound
    // on, music off, haptics on.
    const Preferences::Values values{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    ASSERT_TRUE(PreferencesFile::Write(path, values));
    EXPECT_EQ(PreferencesFile::Read(path), values) << "switches " << bits;
  }
  EXPECT_TRUE(log.lines().empty());
  // One line per switch, as a player would read it.
  EXPECT_EQ(PreferencesFile::Encode({true, false, true}), "sound=on\nmusic=off\nhaptics=on\n");
}

TEST(PreferencesFile, AFileThatCannotBeUsedGivesEverySwitchOnWithOneWarningNamingIt) {
  struct Case {
    const char* what;
    // A std::string because the binary case starts with a zero byte, which would end a C string.
    // Its explicit length of 8 counts three raw bytes, "=off" and the line end.
    std::string text;             // the file's bytes
    Preferences::Values expected;
    const char* warning;          // part of the one warning; nullptr: no line at all
  };
  // The too large text is nothing but line ends, one byte over the limit. Parsed as a file it
  // would be refused for having no line for sound, so the expected message shows that the size is
  // what stops it.
  const Case cases[] = {
      {"written by hand, in another order, with spaces, blank lines and Windows line ends",
       "\r\n  haptics = off\r\nsound=on\r\n\r\nmusic =off  \r\n", {true, false, false}, nullptr},
      {"no final line end", "sound=off\nmusic=on\nhaptics=on", {false, true, true}, nullptr},
      {"empty", "", kAllOn, "no line for sound"},
      {"a switch left out", "sound=off\nhaptics=off\n", kAllOn, "no line for music"},
      {"a switch given twice", "sound=off\nmusic=off\nhaptics=off\nsound=on\n", kAllOn, "line 4: sound is given twice"},
      {"a value that is not on or off", "sound=off\nmusic=maybe\nhaptics=off\n", kAllOn,
       "line 2: expected on or off after music="},
      {"an unknown switch", "sound=off\nmusic=off\nhaptics=off\nvolume=on\n", kAllOn,
       "line 4: no switch is called \"volume\""},
      {"another program's settings", "{\"sound\": false, \"music\": false}\n", kAllOn, "line 1: expected name=on"},
      {"binary bytes", std::string("\x00\x01\xff=off\n", 8), kAllOn, "line 1: no switch is called \"???\""},
      {"too large", std::string(PreferencesFile::kReadLimit + 1, '\n'), kAllOn, "more than the 1024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.Write(PreferencesFile::kFileName, c.text).string();
    // Capturing starts after the file is written, so the count below covers Read alone.
    const LogCapture log;
    EXPECT_EQ(PreferencesFile::Read(path), c.expected);
    if (c.warning == nullptr) {
      EXPECT_TRUE(log.lines().empty());
      continue;
    }
    // An assertion that stops the test, because the checks after it index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Log::Level::Warning);
    EXPECT_NE(log.lines()[0].text.find(path + ": "), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(c.warning), std::string::npos) << log.lines()[0].text;
  }
}

TEST(PreferencesFile, NothingThereIsSilentAndSomethingElseThereIsNamed) {
  TempDir dir;
  const std::string path = dir.str() + "/" + PreferencesFile::kFileName;
  {
    // The block ends this capture before the loop below opens its own.
    const LogCapture log;
    EXPECT_EQ(PreferencesFile::Read(path), kAllOn);
    EXPECT_TRUE(log.lines().empty());
  }
  // A directory and a FIFO where the file should be: refused without blocking.
  std::filesystem::create_directory(path);
  const std::string fifo = dir.str() + "/fifo";
  // A plain open of a FIFO for reading waits until something opens it for writing. Nothing here
  // does, so a Read that did not refuse it first would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& at : {path, fifo}) {
    SCOPED_TRACE(at);
    const LogCapture log;
    EXPECT_EQ(PreferencesFile::Read(at), kAllOn);
    ASSERT_EQ(log.lines().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so the line has to begin
    // with the path and not merely contain it.
    EXPECT_EQ(log.lines()[0].text.rfind(at + ": ", 0), 0u) << log.lines()[0].text;
  }
}

}  // namespace
