// Broken and hostile inputs: each is refused with an error that points at the field or record
// at fault. Truncations and single-byte changes of a real save are swept exhaustively.

#include <gtest/gtest.h>

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/nrbf/NrbfTestSupport.h"

namespace nrbf {
namespace {

using test::Bytes;

// The name is also used as the gtest parameter name, so it has to be unique in the table and made
// of letters and digits. The bytes are held by value, since the builder that made them is gone by
// the time the test runs.
struct HostileCase {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::size_t offset;       // where the error must point
  std::string messagePart;  // and a piece of what it must say
};

// gtest finds this by argument-dependent lookup and prints the name when a case fails, instead of
// a dump of the struct's bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// A header plus the start of a record; `at` receives the offset reached so far.
std::vector<HostileCase> hostileCases() {
  std::vector<HostileCase> cases;
  auto add = [&](std::string name, const Bytes& bytes, std::size_t offset, std::string part) {
    cases.push_back({std::move(name), bytes.data(), offset, std::move(part)});
  };
  // Expected offsets are `top` plus the bytes before the faulty field: a record type takes 1, an
  // id, count or length 4, and a short string 1 for its length plus its text. The type byte of a
  // second record after a string record "x" is thus at top + 1 + 4 + 2 = top + 7.
  const std::size_t top = Bytes().header().size();  // 17: where the first record starts

  add("Empty", Bytes(), 0, "ends");
  add("NoHeader", Bytes().end(), 0, "header");
  add("HeaderOnly", Bytes().header(), top, "MessageEnd");
  // The version follows the type byte and two 4-byte ids, hence 1 + 4 + 4 = 9.
  add("WrongVersion", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end(), 9, "version");
  add("MissingMessageEnd", Bytes().header().u8(6).i32(1).str("x"), top + 7, "MessageEnd");
  add("UnknownRecordType", Bytes().header().u8(42).end(), top, "record type 42");
  add("RemotingCall", Bytes().header().u8(21).end(), top, "record type 21");
  add("ReferenceAtTopLevel", Bytes().header().u8(9).i32(1).end(), top, "top level");
  // An array record spends 1 + 4 + 4 = 9 bytes before its first element, so the error has to point
  // at the element's own type byte.
  add("HeaderAsValue", Bytes().header().u8(16).i32(1).i32(1).u8(0).end(), top + 9, "cannot stand for a value");
  add("MessageEndAsValue", Bytes().header().u8(16).i32(1).i32(1).u8(11), top + 9, "cannot stand for a value");
  add("DataAfterMessageEnd", Bytes().header().u8(6).i32(1).str("x").end().u8(0), top + 8, "follows");
  add("ObjectIdZero", Bytes().header().u8(6).i32(0).str("x").end(), top + 1, "id 0");
  add("DuplicateObjectId", Bytes().header().u8(6).i32(1).str("x").u8(6).i32(1).str("y").end(), top + 8,
      "used twice");
  add("DanglingReference", Bytes().header().u8(16).i32(1).i32(1).u8(9).i32(99).end(), top + 10, "id 99");
  add("RootNamesNoObject", Bytes().header(5).u8(6).i32(1).str("x").end(), 1, "root id 5");
  add("ClassWithIdWithoutMetadata", Bytes().header().u8(1).i32(1).i32(7).end(), top + 5, "metadata id 7");
  // Id 2 does exist, but it belongs to a string, which has no class layout to reuse. The string
  // record takes 7 bytes, then come a type byte and an id: 7 + 5 = 12.
  add("ClassWithIdOfAString", Bytes().header().u8(6).i32(2).str("s").u8(1).i32(1).i32(2).end(), top + 12,
      "metadata id 2");
  add("UndeclaredLibrary", Bytes().header().u8(3).i32(1).str("C").i32(0).i32(3).end(), top + 11, "library id 3");
  add("UndeclaredLibraryInArrayType",
      Bytes().header().u8(7).i32(1).u8(0).i32(1).i32(0).u8(4).str("C").i32(9).end(), top + 17, "library id 9");
  // Library errors point at the library's id, right after the type byte, even if the name is what
  // is wrong.
  add("EmptyLibraryName", Bytes().header().library(2, "").end(), top + 1, "empty name");
  add("DuplicateLibrary", Bytes().header().library(2, "A").library(2, "B").end(), top + 8, "twice");
  add("HugeObjectArray", Bytes().header().u8(16).i32(1).i32(0x7FFFFFFF).end(), top + 5, "more elements");
  // 0x10000 cubed is 2^48, which would wrap to 0 in 32 bits and look like an empty array, so the
  // product needs a wider type or a check at each step.
  add("HugeRectangularArray",
      Bytes().header().u8(7).i32(1).u8(2).i32(3).i32(0x10000).i32(0x10000).i32(0x10000).u8(2).end(), top + 10,
      "more elements");
  // A million Int32 elements need 4,000,000 bytes, far more than follow. The error points back at
  // the length, not at the place where the data runs out.
  add("HugePrimitiveArray", Bytes().header().u8(15).i32(1).i32(1000000).u8(8).end(), top + 5, "past the end");
  add("NegativeArrayLength", Bytes().header().u8(16).i32(1).i32(-1).end(), top + 5, "negative");
  // The prefix holds seven bits per byte, lowest first: 0 + (4 << 7) + (61 << 14) = 999936 bytes
  // of text, of which only the end record's byte is there.
  add("HugeString", Bytes().header().u8(6).i32(1).raw({0x80, 0x84, 0x3D}).end(), top + 5, "past the end");
  add("LengthPrefixTooLong", Bytes().header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}).end(), top + 5,
      "31 bits");
  // Five bytes are allowed, but the last may add only three bits. 0x08 << 28 is 2^31, one bit too
  // many.
  add("LengthPrefixPast31Bits", Bytes().header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x08}).end(), top + 5,
      "31 bits");
  add("HugeMemberCount", Bytes().header().u8(2).i32(1).str("C").i32(100000).end(), top + 7, "member count");
  add("NegativeMemberCount", Bytes().header().u8(2).i32(1).str("C").i32(-2).end(), top + 7, "negative");
  add("PrimitiveTypeFour", Bytes().header().u8(15).i32(1).i32(1).u8(4).u8(0).end(), top + 9, "primitive type 4");
  add("PrimitiveTypeString", Bytes().header().u8(15).i32(1).i32(1).u8(18).u8(0).end(), top + 9, "primitive type 18");
  add("TypedNullPrimitive", Bytes().header().u8(16).i32(1).i32(1).u8(8).u8(17).end(), top + 10, "primitive type 17");
  add("BadMemberType", Bytes().header().u8(4).i32(1).str("C").i32(1).str("m").u8(8).end(), top + 13, "member type 8");
  add("BadArrayShape", Bytes().header().u8(7).i32(1).u8(6).end(), top + 5, "shape 6");
  add("RankZero", Bytes().header().u8(7).i32(1).u8(2).i32(0).end(), top + 6, "rank 0");
  add("RankTooHigh", Bytes().header().u8(7).i32(1).u8(2).i32(33).end(), top + 6, "rank 33");
  add("SingleArrayOfRankTwo", Bytes().header().u8(7).i32(1).u8(0).i32(2).i32(1).i32(1).u8(2).end(), top + 6, "rank 2");
  // A run of nulls fills several array slots at once, so it is refused as the value of a class
  // member, here one byte after a layout of 13 bytes.
  add("NullRunInAClass", Bytes().header().u8(2).i32(1).str("C").i32(1).str("m").u8(13).u8(2).end(), top + 13,
      "outside an array");
  add("NullRunPastTheEnd", Bytes().header().u8(16).i32(1).i32(2).u8(13).u8(3).end(), top + 9, "passes the end");
  add("NullRunOfZero", Bytes().header().u8(16).i32(1).i32(2).u8(13).u8(0).end(), top + 9, "run of 0");
  add("NegativeNullRun", Bytes().header().u8(16).i32(1).i32(2).u8(14).i32(-4).end(), top + 9, "run of -4");
  add("CharBadLeadByte", Bytes().header().u8(15).i32(1).i32(1).u8(3).u8(0xFF).end(), top + 10, "Char");
  // The next four inputs of raw Char data start at 1 + 4 + 4 + 1 = 10. These three bytes follow
  // the UTF-8 pattern but give U+D800, half of a surrogate pair.
  add("CharSurrogateHalf", Bytes().header().u8(15).i32(1).i32(1).u8(3).raw({0xED, 0xA0, 0x80}).end(), top + 10, "Char");
  // A two-byte spelling of U+0000, which UTF-8 allows only as a single byte.
  add("CharOverlong", Bytes().header().u8(15).i32(1).i32(1).u8(3).raw({0xC0, 0x80}).end(), top + 10, "Char");
  // Well-formed UTF-8, but the character is beyond U+FFFF and does not fit the single UTF-16 unit
  // of a Char.
  add("CharOfFourBytes", Bytes().header().u8(15).i32(1).i32(1).u8(3).raw({0xF0, 0x9F, 0x98, 0x80}).end(), top + 10,
      "Char");

  // Objects nested 65 deep, one level past the default limit; each level is 9 bytes.
  {
    Bytes deep;
    deep.header();
    // Level 0 is the root, so the loop writes 66 arrays, each the only element of the one before.
    // The array at level 65 is the first one too deep, and its record starts at top + 9 * 65.
    for (int level = 0; level <= 65; ++level) deep.u8(16).i32(level + 1).i32(1);
    deep.u8(10).end();
    add("NestedTooDeep", deep, top + 9 * 65, "deeper than 64");
  }

  return cases;
}

class NrbfHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(NrbfHostile, IsRefusedAtTheFaultyField) {
  const HostileCase& c = GetParam();
  auto result = NrbfReader::read(c.bytes);
  // Stops here if the input was accepted, because the lines below read the error.
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().offset, c.offset) << result.error().message;
  EXPECT_NE(result.error().message.find(c.messagePart), std::string::npos) << result.error().message;
}

INSTANTIATE_TEST_SUITE_P(NrbfInputs, NrbfHostile, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return info.param.name; });

// A long library name repeated by many tiny records would expand far past the input.
TEST(NrbfLimits, RepeatedLibraryNameStopsAtTheGraphSizeLimit) {
  Bytes expanding;
  expanding.header().library(2, std::string(60000, 'L'));
  const std::size_t firstRecord = expanding.size();
  // The 200 records take 2800 bytes, yet their layouts name 200 * 60000 = 12,000,000 characters of
  // library between them. Ids start at 10 to stay clear of library id 2.
  for (int i = 0; i < 200; ++i) expanding.u8(3).i32(10 + i).str("").i32(0).i32(2);  // 14 bytes each
  expanding.end();
  auto result = NrbfReader::read(expanding.data());
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().message.find("graph size limit"), std::string::npos) << result.error().message;
  // It stops at the library id of the record that crossed the limit, long before the last one.
  ASSERT_GT(result.error().offset, firstRecord);
  // The library id follows type, object id, empty name and member count: 1 + 4 + 1 + 4 = 10 bytes
  // into its record.
  EXPECT_EQ((result.error().offset - firstRecord) % 14, 10u);
  EXPECT_LT(result.error().offset, firstRecord + 100 * 14);
}

TEST(NrbfLimits, NestingUpToTheLimitIsAcceptedAndTheLimitIsTheCallers) {
  auto nested = [](int levels) {
    Bytes bytes;
    bytes.header();
    // Writes levels + 1 arrays, so the innermost sits exactly `levels` below the root; the null
    // after the loop fills its one slot.
    for (int level = 0; level <= levels; ++level) bytes.u8(16).i32(level + 1).i32(1);
    return bytes.u8(10).end().data();
  };
  EXPECT_TRUE(NrbfReader::read(nested(64)).ok());
  EXPECT_FALSE(NrbfReader::read(nested(65)).ok());
  NrbfReader::Limits shallow;
  shallow.maxNesting = 3;
  EXPECT_TRUE(NrbfReader::read(nested(3), shallow).ok());
  EXPECT_FALSE(NrbfReader::read(nested(4), shallow).ok());
}

TEST(NrbfLimits, SparseArraysFitTheFloorButNotATighterLimit) {
  // A list of strings with capacity 1024 and three items, as a small save might hold.
  const std::vector<std::uint8_t> sparse = Bytes()
                                               .header()
                                               .u8(17).i32(1).i32(1024)
                                               .u8(6).i32(2).str("a")
                                               .u8(6).i32(3).str("b")
                                               .u8(6).i32(4).str("c")
                                               .u8(14).i32(1021)
                                               .end();
  // Three strings and a run of 1021 nulls fill the 1024 slots, so 53 bytes of input legitimately
  // grow to a much larger graph. A limit set purely in proportion to the input would refuse it.
  auto read = NrbfReader::read(sparse);
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(read.value().root.asArray()->elements.size(), 1024u);

  NrbfReader::Limits tight;
  // 16 KiB leaves 16 bytes for each of the 1024 elements, which is not enough. The error is at the
  // length, 17 + 1 + 4 = 22, so the cost is counted before an element is read.
  tight.maxGraphBytes = 16 * 1024;
  auto refused = NrbfReader::read(sparse, tight);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().offset, 22u);  // the array's length
}

// Every proper prefix of a real save is an error pointing inside the prefix.
TEST(NrbfTruncation, EveryPrefixOfEverySaveIsRefused) {
  for (const char* file : {"default.data", "three_of_four.data", "null_cars.data"}) {
    const auto bytes = test::loadFixture(file);
    // Without this, an empty fixture would skip the loop below and pass.
    ASSERT_FALSE(bytes.empty());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      const std::span<const std::uint8_t> prefix(bytes.data(), length);
      auto result = NrbfReader::read(prefix);
      ASSERT_FALSE(result.ok()) << file << " cut to " << length;
      // An offset equal to the length is valid: it means the reader wanted a byte just past the
      // cut.
      EXPECT_LE(result.error().offset, length) << file << " cut to " << length;
    }
  }
}

// Every single-byte change of a save either is refused with an offset inside the input, or
// decodes to a graph that writes and decodes back to itself.
TEST(NrbfMutation, EverySingleByteChangeIsRefusedOrRoundTrips) {
  const auto original = test::loadFixture("three_of_four.data");
  ASSERT_FALSE(original.empty());
  // Counts the changes that reach the write check. A reader that refused nearly everything would
  // otherwise pass without testing the writer.
  std::size_t decoded = 0;
  for (std::size_t at = 0; at < original.size(); ++at) {
    // These flip the lowest bit, the highest bit and all eight. XOR with a value other than zero
    // always changes the byte, so the untouched save is not among the inputs.
    for (std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
      auto bytes = original;
      bytes[at] ^= flip;
      auto first = NrbfReader::read(bytes);
      if (!first.ok()) {
        EXPECT_LE(first.error().offset, bytes.size());
        continue;
      }
      ++decoded;
      auto written = NrbfWriter::write(first.value());
      ASSERT_TRUE(written.ok()) << "byte " << at << ": " << written.error().message;
      auto second = NrbfReader::read(written.value());
      ASSERT_TRUE(second.ok()) << "byte " << at << ": " << second.error().message;
      // Graphs are compared and not bytes, because a changed save may be legal without being laid
      // out as the writer would do it.
      EXPECT_EQ(second.value().differenceFrom(first.value()), std::nullopt) << "byte " << at;
    }
  }
  // Values and names change freely, so many of the changed saves still decode.
  EXPECT_GT(decoded, 500u);
}

}  // namespace
}  // namespace nrbf
