/*
 * Checks the binary form of the save record against fixture files in both directions, so that
 * bytes decode to the expected fields and encode back unchanged. The car list is compared by its
 * live entries, its whole backing array and its version counter, because all three are carried
 * through the file. One test holds a reused encoder to the output of a fresh one, and the last
 * makes sure that refused input does not touch the caller's record. Decode returns a problem on
 * failure, so a false result means success throughout.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "framework/SaveFile.h"
#include "support/Fixtures.h"

using StandardAssets::SaveData;
using StandardAssets::SaveFile;

namespace {

std::vector<uint8_t> Fixture(const std::string& name) { return test::ReadFixture("nrbf/" + name); }

}  // namespace

TEST(SaveFile, FixturesDecodeToTheirRecordsAndEncodeBackByteForByte) {
  struct Case {
    const char* file;
    std::vector<int32_t> cars;
    std::vector<int32_t> slots;  // the backing array, leftovers included
    int32_t version;
    // Such a file decodes to the same empty list as default.data but cannot come back byte for
    // byte, so the encoding check is skipped for it.
    bool writesBack;  // a null list is written back as an empty list
  };
  const Case cases[] = {
      {"default.data", {}, {}, 0, true},
      {"three_of_four.data", {0, 3, 4}, {0, 3, 4, 2}, 5, true},
      {"null_cars.data", {}, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty());
    SaveData record;
    // A new record already holds 50 coins, so without this the check for 50 would pass even if
    // Decode never set the field.
    record.coins = -1;
    auto problem = SaveFile::Decode(bytes, record);
    ASSERT_FALSE(problem) << problem->message;
    EXPECT_FALSE(record.privacyPolicyAccepted);
    EXPECT_EQ(record.levelStarts, 0);
    EXPECT_EQ(record.level, 0);
    EXPECT_EQ(record.coins, 50);
    EXPECT_FALSE(record.levelLost);
    EXPECT_EQ(record.cars.ToVector(), c.cars);
    EXPECT_EQ(record.cars.items(), c.slots);
    EXPECT_EQ(record.cars.version(), c.version);
    if (c.writesBack) {
      EXPECT_EQ(SaveFile::Encode(record), bytes);
    }
  }
  // A new record is exactly what the standard writer writes for one.
  EXPECT_EQ(SaveFile::Encode(SaveData{}), Fixture("default.data"));
}

TEST(SaveFile, ListGrowsAsTheStandardListDoesAndRoundTrips) {
  SaveData record;
  record.level = 12;
  record.coins = 1234;
  record.levelStarts = 40;
  record.levelLost = true;
  // The fourth add fills the first four slots and the fifth doubles them to eight, leaving three
  // zeros at the end.
  for (int32_t car : {1, 1, 3, 4, 2}) record.cars.Add(car);
  EXPECT_EQ(record.cars.items().size(), 8u);  // 0 → 4 → 8
  // Clear drops the count but keeps the slots, and the add then overwrites only the first: 1, 1,
  // 3, 4, 2, 0, 0, 0 becomes 4, 1, 3, 4, 2, 0, 0, 0. The leftovers have to survive the round trip
  // too.
  record.cars.Clear();
  record.cars.Add(4);
  SaveData back;
  ASSERT_FALSE(SaveFile::Decode(SaveFile::Encode(record), back));
  EXPECT_EQ(back.level, 12);
  EXPECT_EQ(back.coins, 1234);
  EXPECT_EQ(back.levelStarts, 40);
  EXPECT_TRUE(back.levelLost);
  EXPECT_EQ(back.cars.ToVector(), (std::vector<int32_t>{4}));
  EXPECT_EQ(back.cars.items(), (std::vector<int32_t>{4, 1, 3, 4, 2, 0, 0, 0}));
  EXPECT_EQ(back.cars.version(), 7);  // five adds, a clear, an add
}

// One encoder, kept from save to save as the game keeps it: every record comes
// out as a fresh encoding of it would, whatever the encoder wrote before (the
// list larger, smaller, emptied, other values).
TEST(SaveFile, AKeptEncoderWritesEachRecordAsAFreshEncodingDoes) {
  SaveFile::Encoder encoder;
  // Copies the returned view at once, so a result does not depend on the encoder's buffer when the
  // encoder is used again.
  auto bytes = [&](const SaveData& record) {
    std::span<const uint8_t> out = encoder.Encode(record);
    return std::vector<uint8_t>(out.begin(), out.end());
  };
  EXPECT_EQ(bytes(SaveData{}), Fixture("default.data"));
  SaveData record;
  ASSERT_FALSE(SaveFile::Decode(Fixture("three_of_four.data"), record));
  EXPECT_EQ(bytes(record), Fixture("three_of_four.data"));

  // The lists hold 5, 1, 0, 9 and 2 cars. Because Clear keeps the slots, the backing array grows
  // at the first and fourth steps and carries leftovers at the others.
  const std::vector<int32_t> runs[] = {{4, 4, 3, 3, 2}, {1}, {}, {0, 1, 2, 3, 4, 0, 1, 2, 3}, {2, 2}};
  int32_t step = 0;
  for (const std::vector<int32_t>& cars : runs) {
    ++step;
    // Every number changes with each step, so a value left in the encoder from the record before
    // would differ from the fresh encoding. Step 2, for example, has level 6, 998 coins and a lost
    // level.
    record.level = step * 3;
    record.coins = 1000 - step;
    record.levelStarts = step;
    record.levelLost = step % 2 == 0;
    record.privacyPolicyAccepted = step == 3;
    record.cars.Clear();
    for (int32_t car : cars) record.cars.Add(car);
    SCOPED_TRACE(step);
    EXPECT_EQ(bytes(record), SaveFile::Encode(record));
    SaveData back;
    ASSERT_FALSE(SaveFile::Decode(bytes(record), back));
    EXPECT_EQ(back.cars.ToVector(), cars);
    EXPECT_EQ(back.level, record.level);
  }
}

TEST(SaveFile, UnreadableFilesAreRefusedWithAReasonAndLeaveTheRecordAlone) {
  std::vector<uint8_t> good = Fixture("three_of_four.data");
  // The fixture has to be longer than 300 bytes, both for this range to be valid and for the copy
  // to be cut short.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 300);
  std::vector<uint8_t> otherRoot = good;
  // Rename the root class (same length) so the file decodes to something else.
  std::string name = "StandardAssets.SaveData";
  // Offset 15 is the first letter after "StandardAssets.", so the class becomes
  // StandardAssets.XaveData. With the length unchanged, the rest of the file still reads as
  // before.
  auto at = std::search(otherRoot.begin(), otherRoot.end(), name.begin(), name.end());
  ASSERT_NE(at, otherRoot.end());
  *(at + 15) = 'X';
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* mentions;
  };
  const Case cases[] = {
      {"empty", {}, ""},
      {"truncated", truncated, ""},
      {"not a save record", otherRoot, "not StandardAssets.SaveData"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveData record;
    // Neither the default 50 nor a value from the fixture, so a decoder that reset the record or
    // filled it before finding the fault would be caught.
    record.coins = 777;
    auto problem = SaveFile::Decode(c.bytes, record);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->message.find(c.mentions), std::string::npos) << problem->message;
    EXPECT_EQ(record.coins, 777);
  }
}
