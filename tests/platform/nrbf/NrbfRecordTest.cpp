// Records the save files do not use, written out by hand in the standard writer's layout:
// each must decode to the values shown and write back to exactly the same bytes. A second
// table gives inputs in other legal layouts that must decode to the graph of a canonical one.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory_resource>

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/nrbf/NrbfTestSupport.h"

namespace nrbf {
namespace {

using test::Bytes;
using P = PrimitiveType;

// `check` returns void, which gtest requires of a function that uses the ASSERT macros. It sees
// the decoded graph before that graph is written back.
struct RecordCase {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::function<void(const Graph&)> check;
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

// Uses EXPECT because a function that returns a reference cannot use ASSERT. If the root is not an
// array, the failure is recorded and an empty static array is returned, so the size assertions in
// many of the checks stop there instead of following a null pointer.
const ArrayObject& rootArray(const Graph& graph) {
  static const ArrayObject none;
  const ArrayObject* array = graph.root.asArray();
  EXPECT_NE(array, nullptr);
  return array ? *array : none;
}

// The bytes must match the writer's output exactly, ids included. Ids come from one counter in
// order of first use, shared by objects, strings and libraries, and a nested struct takes its
// number negated. LibraryDeclaredInsideAnArray shows the whole pattern: root 1, library 2, struct
// -3, library 4, struct -5. An object that is referred to before its record appears takes its
// number at the reference, so a new case has to be numbered in that order or the comparison of
// bytes fails.
std::vector<RecordCase> recordCases() {
  std::vector<RecordCase> cases;

  cases.push_back({"RootString", Bytes().header().u8(6).i32(1).str("hello").end(), [](const Graph& g) {
                     ASSERT_NE(g.root.asString(), nullptr);
                     EXPECT_EQ(*g.root.asString(), "hello");
                   }});

  // Strings with a back reference, and runs of nulls of each record size.
  cases.push_back({"StringArrayWithNullRuns",
                   Bytes()
                       .header()
                       .u8(17).i32(1).i32(308)
                       .u8(6).i32(2).str("a")
                       .u8(10)
                       .u8(6).i32(3).str("b")
                       .u8(9).i32(2)
                       .u8(13).u8(3)
                       .u8(6).i32(4).str("c")
                       .u8(14).i32(300)
                       .end(),
                   [](const Graph& g) {
                     const ArrayObject& a = rootArray(g);
                     EXPECT_EQ(a.elementType, TypeInfo::string());
                     // The records add up as a, null, b, a again, 3 nulls, c and 300 nulls: 1 + 1
                     // + 1 + 1 + 3 + 1 + 300 = 308. The run of 3 has its count in one byte, while
                     // 300 does not fit in one and uses the record with a 4-byte count.
                     ASSERT_EQ(a.elements.size(), 308u);
                     EXPECT_EQ(*a.elements[0].asString(), "a");
                     EXPECT_TRUE(a.elements[1].isNull());
                     EXPECT_EQ(*a.elements[3].asString(), "a");
                     // Compares the shared text handles and not only the characters, so the back
                     // reference has to resolve to the same string as element 0.
                     EXPECT_EQ(a.elements[0].sharedText(), a.elements[3].sharedText());
                     for (std::size_t i = 4; i < 7; ++i) EXPECT_TRUE(a.elements[i].isNull()) << i;
                     EXPECT_EQ(*a.elements[7].asString(), "c");
                     for (std::size_t i = 8; i < 308; ++i) EXPECT_TRUE(a.elements[i].isNull()) << i;
                   }});

  // Boxed primitives, a string, a null and a class with a record of its own.
  cases.push_back({"ObjectArrayOfMixedValues",
                   Bytes()
                       .header()
                       .u8(16).i32(1).i32(5)
                       .u8(8).u8(8).i32(7)
                       .u8(8).u8(1).u8(1)
                       .u8(6).i32(2).str("s")
                       .u8(10)
                       .u8(9).i32(3)
                       .library(4, "DemoLib")
                       .u8(5).i32(3).str("Demo.Box").i32(1).str("v").u8(0).u8(11).i32(4)
                       .raw({0x00, 0x00, 0xA0, 0x3F})
                       .end(),
                   [](const Graph& g) {
                     const ArrayObject& a = rootArray(g);
                     ASSERT_EQ(a.elements.size(), 5u);
                     EXPECT_EQ(a.elements[0], Value::int32(7));
                     EXPECT_EQ(a.elements[1], Value::boolean(true));
                     EXPECT_EQ(*a.elements[2].asString(), "s");
                     EXPECT_TRUE(a.elements[3].isNull());
                     // The array refers to id 3 before that record has been read, so the reader
                     // has to fill this slot once the box turns up after the array.
                     const ClassObject* box = a.elements[4].asClass();
                     ASSERT_NE(box, nullptr);
                     // The box has a top-level record, reached by reference. Were it taken for a
                     // nested one, the writer would put it inside the array and the bytes would
                     // differ.
                     EXPECT_FALSE(box->isNested);
                     EXPECT_EQ(box->layout->libraryName, "DemoLib");
                     // 1.25 is exact in binary, so comparing it with == is sound.
                     EXPECT_EQ(box->member("v")->asFloat32(), 1.25f);
                   }});

  // Classes without member types: every value carries its own record; the second instance
  // reuses the first one's metadata.
  cases.push_back({"ClassWithMembersAndClassWithId",
                   Bytes()
                       .header()
                       .u8(16).i32(1).i32(2).u8(9).i32(2).u8(9).i32(3)
                       .library(4, "DemoLib")
                       .u8(3).i32(2).str("Demo.Pair").i32(2).str("first").str("second").i32(4)
                       .u8(8).u8(8).i32(1)
                       .u8(6).i32(5).str("x")
                       .u8(1).i32(3).i32(2)
                       .u8(8).u8(1).u8(1)
                       .u8(10)
                       .end(),
                   [](const Graph& g) {
                     const ArrayObject& a = rootArray(g);
                     ASSERT_EQ(a.elements.size(), 2u);
                     const ClassObject* first = a.elements[0].asClass();
                     const ClassObject* second = a.elements[1].asClass();
                     ASSERT_TRUE(first && second);
                     EXPECT_FALSE(first->layout->hasMemberTypes);
                     // Both sides are pointers: the second instance has to use the very layout of
                     // the first, not an equal copy. The writer's short record, which names only
                     // the id of an earlier instance, expresses just that.
                     EXPECT_EQ(first->layout, second->layout);
                     EXPECT_EQ(*first->member("first"), Value::int32(1));
                     EXPECT_EQ(*first->member("second")->asString(), "x");
                     EXPECT_EQ(*second->member("first"), Value::boolean(true));
                     EXPECT_TRUE(second->member("second")->isNull());
                   }});

  cases.push_back({"SystemClassWithMembers",
                   Bytes()
                       .header()
                       .u8(2).i32(1).str("System.Version").i32(2).str("_Major").str("_Minor")
                       .u8(8).u8(8).i32(4)
                       .u8(8).u8(8).i32(2)
                       .end(),
                   [](const Graph& g) {
                     const ClassObject* version = g.root.asClass();
                     ASSERT_NE(version, nullptr);
                     // This record type has no library id, and the layout shows that as an empty
                     // library name.
                     EXPECT_EQ(version->layout->libraryName, "");
                     EXPECT_EQ(version->member("_Major")->asInt32(), 4);
                     EXPECT_EQ(version->member("_Minor")->asInt32(), 2);
                   }});

  // One member of every declared kind: the type bytes come first, then the extra data of
  // those that have some, in member order.
  cases.push_back({"EveryMemberType",
                   Bytes()
                       .header()
                       .library(2, "DemoLib")
                       .u8(4).i32(1).str("System.Demo").i32(7)
                       .str("s").str("o").str("oa").str("sa").str("pa").str("c").str("u")
                       .raw({1, 2, 5, 6, 7, 4, 3})
                       .u8(8)
                       .str("Demo.Point").i32(2)
                       .str("System.Guid")
                       .u8(6).i32(3).str("text")
                       .u8(8).u8(8).i32(7)
                       .u8(9).i32(4)
                       .u8(9).i32(5)
                       .u8(9).i32(6)
                       .u8(5).i32(-7).str("Demo.Point").i32(2).str("x").str("y").raw({0, 0, 8, 8}).i32(2)
                       .i32(1).i32(2)
                       .u8(10)
                       .u8(16).i32(4).i32(1).u8(9).i32(1)
                       .u8(17).i32(5).i32(2).u8(9).i32(3).u8(10)
                       .u8(15).i32(6).i32(2).u8(8).i32(5).i32(6)
                       .end(),
                   [](const Graph& g) {
                     const ClassObject* demo = g.root.asClass();
                     ASSERT_NE(demo, nullptr);
                     // The seven type bytes 1, 2, 5, 6, 7, 4, 3 stand for string, object, object
                     // array, string array, primitive array, class and system class. Only the last
                     // three carry extra data: an element type, a class name with a library id,
                     // and a class name alone.
                     const auto& members = demo->layout->members;
                     ASSERT_EQ(members.size(), 7u);
                     // Members 4 to 6 are the ones with extra data. If the reader took that data
                     // in the wrong order or amount, these types would be wrong and so would the
                     // values behind them.
                     EXPECT_EQ(members[4].type, TypeInfo::primitiveArray(P::Int32));
                     EXPECT_EQ(members[5].type, TypeInfo::ofClass("Demo.Point", "DemoLib"));
                     EXPECT_EQ(members[6].type, TypeInfo::systemClass("System.Guid"));
                     EXPECT_EQ(*demo->member("s")->asString(), "text");
                     // The member is declared as Object, so its Int32 is stored with its own
                     // record and type byte, unlike a member declared as Int32, which is stored
                     // raw.
                     EXPECT_EQ(*demo->member("o"), Value::int32(7));
                     const ArrayObject* objects = demo->member("oa")->asArray();
                     ASSERT_NE(objects, nullptr);
                     EXPECT_EQ(objects->elements[0].asClass(), demo);  // a cycle back to the root
                     const ArrayObject* strings = demo->member("sa")->asArray();
                     ASSERT_NE(strings, nullptr);
                     // The array refers to id 3, the string first written as member "s", so one
                     // string record serves both places.
                     EXPECT_EQ(*strings->elements[0].asString(), "text");
                     const ArrayObject* ints = demo->member("pa")->asArray();
                     ASSERT_NE(ints, nullptr);
                     EXPECT_EQ(ints->elements[1], Value::int32(6));
                     const ClassObject* point = demo->member("c")->asClass();
                     ASSERT_NE(point, nullptr);
                     // The negative id -7 marks the point as stored inside its parent. The next
                     // two numbers, 1 and 2, are its raw x and y.
                     EXPECT_TRUE(point->isNested);
                     EXPECT_EQ(point->member("y")->asInt32(), 2);
                     EXPECT_TRUE(demo->member("u")->isNull());
                   }});

  cases.push_back({"RectangularInt32",
                   Bytes().header().u8(7).i32(1).u8(2).i32(2).i32(2).i32(3).u8(0).u8(8)
                       .i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).end(),
                   [](const Graph& g) {
                     const ArrayObject& a = rootArray(g);
                     EXPECT_EQ(a.shape, ArrayObject::Shape::Rectangular);
                     EXPECT_EQ(a.lengths, (std::pmr::vector<std::int32_t>{2, 3}));
                     // The count is the product of the lengths, 2 * 3. With rows stored one after
                     // another, [1][2] is at 1 * 3 + 2 = 5.
                     ASSERT_EQ(a.elements.size(), 6u);
                     EXPECT_EQ(a.elements[5], Value::int32(6));  // row-major: [1][2]
                   }});

  cases.push_back({"JaggedInt32",
                   Bytes().header().u8(7).i32(1).u8(1).i32(1).i32(3).u8(7).u8(8)
                       .u8(9).i32(2).u8(10).u8(9).i32(3)
                       .u8(15).i32(2).i32(1).u8(8).i32(9)
                       .u8(15).i32(3).i32(0).u8(8)
                       .end(),
                   [](const Graph& g) {
                     const ArrayObject& a = rootArray(g);
                     // The rank is 1, as for a plain array, and the shape has to survive as Jagged
                     // for the shape byte to be written back unchanged.
                     EXPECT_EQ(a.shape, ArrayObject::Shape::Jagged);
                     EXPECT_EQ(a.elementType, TypeInfo::primitiveArray(P::Int32));
                     ASSERT_EQ(a.elements.size(), 3u);
                     ASSERT_NE(a.elements[0].asArray(), nullptr);
                     EXPECT_EQ(a.elements[0].asArray()->elements[0], Value::int32(9));
                     // The second slot is null and the third is an array of length 0. The two have
                     // to stay apart, since one is written as a null record and the other as a
                     // reference to an array record.
                     EXPECT_TRUE(a.elements[1].isNull());
                     EXPECT_TRUE(a.elements[2].asArray()->elements.empty());
                   }});

  cases.push_back({"SingleOffsetStrings",
                   Bytes().header().u8(7).i32(1).u8(3).i32(1).i32(2).i32(5).u8(1)
                       .u8(6).i32(2).str("p").u8(10).end(),
                   [](const Graph& g) {
                     const ArrayObject& a = rootArray(g);
                     EXPECT_EQ(a.shape, ArrayObject::Shape::SingleOffset);
                     // The lower bound follows the length in the record: 2 elements, numbered from
                     // 5. The vector of elements is still indexed from 0, so "p" is elements[0].
                     EXPECT_EQ(a.lowerBounds, (std::pmr::vector<std::int32_t>{5}));
                     EXPECT_EQ(*a.elements[0].asString(), "p");
                   }});

  cases.push_back({"RectangularOffsetObjects",
                   Bytes().header().u8(7).i32(1).u8(5).i32(2).i32(2).i32(2).i32(-1).i32(3).u8(2)
                       .u8(8).u8(6).raw({0, 0, 0, 0, 0, 0, 0xE0, 0x3F})
                       .u8(13).u8(3)
                       .end(),
                   [](const Graph& g) {
                     const ArrayObject& a = rootArray(g);
                     // All lengths come first and then all lower bounds, 2, 2 and then -1, 3. A
                     // negative bound is legal, unlike a negative length.
                     EXPECT_EQ(a.lowerBounds, (std::pmr::vector<std::int32_t>{-1, 3}));
                     EXPECT_EQ(a.elements[0].asFloat64(), 0.5);
                     // The 2 * 2 slots are one boxed Double and a run of 3 nulls, so a run may
                     // cross from one row into the next.
                     EXPECT_TRUE(a.elements[3].isNull());
                   }});

  // Two instances pointing at each other; the second is ClassWithId.
  cases.push_back({"CycleThroughTopLevelObjects",
                   Bytes()
                       .header()
                       .library(2, "DemoLib")
                       .u8(5).i32(1).str("Demo.Node").i32(2).str("next").str("tag").raw({4, 0})
                       .str("Demo.Node").i32(2).u8(8).i32(2)
                       .u8(9).i32(3).i32(1)
                       .u8(1).i32(3).i32(1).u8(9).i32(1).i32(2)
                       .end(),
                   [](const Graph& g) {
                     const ClassObject* a = g.root.asClass();
                     ASSERT_NE(a, nullptr);
                     const ClassObject* b = a->member("next")->asClass();
                     ASSERT_NE(b, nullptr);
                     // Compares addresses: the way back from the second node has to end at the
                     // root itself, not at a copy of it. The first node's reference to id 3 comes
                     // before that record, the second's to id 1 after it.
                     EXPECT_EQ(b->member("next")->asClass(), a);
                     EXPECT_EQ(b->member("tag")->asInt32(), 2);
                   }});

  // A struct nested in an array whose member is a struct of another library: that library
  // is declared inside the array, just before the element record that first needs it.
  cases.push_back({"LibraryDeclaredInsideAnArray",
                   Bytes()
                       .header()
                       .library(2, "A")
                       .u8(7).i32(1).u8(0).i32(1).i32(1).u8(4).str("A.S").i32(2)
                       .library(4, "B")
                       .u8(5).i32(-3).str("A.S").i32(1).str("inner").u8(4).str("B.T").i32(4).i32(2)
                       .u8(5).i32(-5).str("B.T").i32(1).str("v").u8(0).u8(8).i32(4).i32(7)
                       .end(),
                   [](const Graph& g) {
                     const ArrayObject& a = rootArray(g);
                     ASSERT_EQ(a.elements.size(), 1u);
                     const ClassObject* outer = a.elements[0].asClass();
                     ASSERT_NE(outer, nullptr);
                     const ClassObject* inner = outer->member("inner")->asClass();
                     ASSERT_NE(inner, nullptr);
                     // The outer struct's layout already names library 4, so the declaration has
                     // to come before that struct, although the array has begun. A reader that
                     // took library records only at the top level would fail here, and one that
                     // counted them as elements would overfill the array of length 1.
                     EXPECT_EQ(inner->layout->libraryName, "B");
                     EXPECT_EQ(inner->member("v")->asInt32(), 7);
                   }});

  // Every primitive kind as raw elements of an ArraySinglePrimitive.
  struct PrimitiveRow {
    const char* name;
    PrimitiveType type;
    // Multi-byte numbers are stored with the low byte first, so FE FF is the Int16 -2. Char and
    // Decimal vary in size: the three characters take 1, 2 and 3 bytes of UTF-8, and a Decimal is
    // text with a length prefix.
    std::vector<std::uint8_t> raw;
    std::vector<Value> values;
  };
  // The rows favour limits and values that are easily lost: the trailing zero of "12.50", the top
  // bit of the DateTime, the sign of the SByte. The smallest Int32 is written as -2147483647 - 1
  // because 2147483648 does not fit an int before the minus sign is applied.
  const std::vector<PrimitiveRow> rows = {
      {"Boolean", P::Boolean, {1, 0}, {Value::boolean(true), Value::boolean(false)}},
      {"Byte", P::Byte, {0xFF, 0}, {Value::byte(255), Value::byte(0)}},
      {"Char", P::Char, {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC},
       {Value::character(u'A'), Value::character(u'\u00E9'), Value::character(u'\u20AC')}},
      {"Decimal", P::Decimal, {5, '1', '2', '.', '5', '0', 2, '-', '1'},
       {Value::decimal("12.50"), Value::decimal("-1")}},
      {"Double", P::Double, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F},
       {Value::float64(1.5), Value::float64(std::nan(""))}},
      {"Int16", P::Int16, {0xFE, 0xFF}, {Value::int16(-2)}},
      {"Int32", P::Int32, {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0x80},
       {Value::int32(2147483647), Value::int32(-2147483647 - 1)}},
      {"Int64", P::Int64, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {Value::int64(-5)}},
      {"SByte", P::SByte, {0x80}, {Value::sbyte(-128)}},
      {"Single", P::Single, {0, 0, 0, 0x3F}, {Value::float32(0.5f)}},
      {"TimeSpan", P::TimeSpan, {0x80, 0x96, 0x98, 0, 0, 0, 0, 0}, {Value::timeSpan(10000000)}},
      {"DateTime", P::DateTime, {1, 0, 0, 0, 0, 0, 0, 0x80}, {Value::dateTime(0x8000000000000001ull)}},
      {"UInt16", P::UInt16, {0xFF, 0xFF}, {Value::uint16(65535)}},
      {"UInt32", P::UInt32, {0xFF, 0xFF, 0xFF, 0xFF}, {Value::uint32(4294967295u)}},
      {"UInt64", P::UInt64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {Value::uint64(~0ull)}},
  };
  for (const PrimitiveRow& row : rows) {
    Bytes bytes;
    // The length counts values and not bytes. For Char, 6 raw bytes make 3 elements, so it cannot
    // be taken from row.raw.
    bytes.header().u8(15).i32(1).i32(static_cast<std::int32_t>(row.values.size())).u8(static_cast<std::uint8_t>(row.type));
    for (std::uint8_t b : row.raw) bytes.u8(b);
    bytes.end();
    // Captures the row by copy, because `rows` is local and is gone by the time the test calls
    // this check.
    cases.push_back({std::string("ArraySinglePrimitive") + row.name, bytes, [row](const Graph& g) {
                       const ArrayObject& a = rootArray(g);
                       EXPECT_EQ(a.elementType, TypeInfo::primitive(row.type));
                       ASSERT_EQ(a.elements.size(), row.values.size());
                       for (std::size_t i = 0; i < row.values.size(); ++i) {
                         // The Double row contains a NaN, so the equality of Value has to treat
                         // equal NaNs as equal, which == on doubles does not.
                         EXPECT_EQ(a.elements[i], row.values[i]) << a.elements[i].describe();
                       }
                     }});
  }
  return cases;
}

class NrbfRecordRoundTrip : public ::testing::TestWithParam<RecordCase> {};

TEST_P(NrbfRecordRoundTrip, DecodesAndWritesTheSameBytes) {
  const RecordCase& c = GetParam();
  auto read = NrbfReader::read(c.bytes);
  ASSERT_TRUE(read.ok()) << read.error().message << " at " << read.error().offset;
  // A failed ASSERT inside the check leaves only the check, so the write comparison below still
  // runs and may report a second failure.
  c.check(read.value());
  auto written = NrbfWriter::write(read.value());
  ASSERT_TRUE(written.ok()) << written.error().message;
  // Holds only for input already laid out as the writer does it. Other legal layouts belong in
  // canonicalCases(), where the expected bytes are given separately.
  EXPECT_EQ(written.value(), c.bytes);
}

// Each table entry becomes a test of its own, named after the case, so names have to be unique and
// limited to characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(NrbfRecords, NrbfRecordRoundTrip, ::testing::ValuesIn(recordCases()),
                         [](const auto& info) { return info.param.name; });

// Inputs a reader must accept though this writer (and the standard one) lays them out
// otherwise. Each decodes to the graph of the canonical bytes, and writes those bytes.
struct CanonicalCase {
  const char* name;
  std::vector<std::uint8_t> input;
  std::vector<std::uint8_t> canonical;
};

void PrintTo(const CanonicalCase& c, std::ostream* out) { *out << c.name; }

std::vector<CanonicalCase> canonicalCases() {
  // The plain form of the first case. Its input spells the length 5 in three bytes, 85 80 00,
  // where the first two carry a continuation bit and the later ones add nothing; the writer uses
  // the single byte 05.
  const auto stringRoot = Bytes().header().u8(6).i32(1).str("hello").end();
  // The writer settles each free choice one way. A null and a run of 2 become a run of 3, and the
  // second "x" becomes a reference to the first. Nested ids 10 and 11 become -3 and -4, and the
  // second struct names -3 instead of repeating the layout. In the last case the root, id 5, lies
  // inside array 1, which it also refers to. It is written first as id 1, and the former outer
  // array follows as id 2, pointing back at it.
  return {
      {"LongFormLengthPrefix", Bytes().header().u8(6).i32(1).raw({0x85, 0x80, 0x00}).raw({'h', 'e', 'l', 'l', 'o'}).end(),
       stringRoot},
      {"SeparateNullsMerge",
       Bytes().header().u8(16).i32(1).i32(3).u8(10).u8(13).u8(2).end(),
       Bytes().header().u8(16).i32(1).i32(3).u8(13).u8(3).end()},
      {"BinaryArrayOfPrimitivesBecomesCompact",
       Bytes().header().u8(7).i32(1).u8(0).i32(1).i32(1).u8(0).u8(8).i32(42).end(),
       Bytes().header().u8(15).i32(1).i32(1).u8(8).i32(42).end()},
      {"AnyNonZeroByteIsTrue",
       Bytes().header().u8(15).i32(1).i32(1).u8(1).u8(2).end(),
       Bytes().header().u8(15).i32(1).i32(1).u8(1).u8(1).end()},
      {"StringsDeclaredLaterAndUnusedLibrariesAreDropped",
       Bytes().header().library(7, "Unused").u8(17).i32(1).i32(1).u8(9).i32(9).u8(6).i32(9).str("late").end(),
       Bytes().header().u8(17).i32(1).i32(1).u8(6).i32(2).str("late").end()},
      {"EqualTextsShareOneRecord",
       Bytes().header().u8(17).i32(1).i32(2).u8(6).i32(2).str("x").u8(6).i32(3).str("x").end(),
       Bytes().header().u8(17).i32(1).i32(2).u8(6).i32(2).str("x").u8(9).i32(2).end()},
      {"PositiveNestedIdsAndRepeatedLayouts",
       Bytes().header().library(2, "L")
           .u8(7).i32(1).u8(0).i32(1).i32(2).u8(4).str("E").i32(2)
           .u8(5).i32(10).str("E").i32(1).str("value__").u8(0).u8(8).i32(2).i32(3)
           .u8(5).i32(11).str("E").i32(1).str("value__").u8(0).u8(8).i32(2).i32(4)
           .end(),
       Bytes().header().library(2, "L")
           .u8(7).i32(1).u8(0).i32(1).i32(2).u8(4).str("E").i32(2)
           .u8(5).i32(-3).str("E").i32(1).str("value__").u8(0).u8(8).i32(2).i32(3)
           .u8(1).i32(-4).i32(-3).i32(4)
           .end()},
      {"NestedRootIsWrittenOnItsOwn",
       Bytes().header(5).u8(16).i32(1).i32(1).u8(16).i32(5).i32(1).u8(9).i32(1).end(),
       Bytes().header(1).u8(16).i32(1).i32(1).u8(9).i32(2).u8(16).i32(2).i32(1).u8(9).i32(1).end()},
  };
}

class NrbfCanonicalForm : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(NrbfCanonicalForm, DecodesLikeTheCanonicalBytes) {
  const CanonicalCase& c = GetParam();
  auto input = NrbfReader::read(c.input);
  ASSERT_TRUE(input.ok()) << input.error().message << " at " << input.error().offset;
  // Reading the expected bytes as well shows that they are legal by themselves and gives the graph
  // to compare with.
  auto canonical = NrbfReader::read(c.canonical);
  ASSERT_TRUE(canonical.ok()) << canonical.error().message << " at " << canonical.error().offset;
  // Two records with equal text match one shared record here, so for strings, unlike for objects,
  // sharing is not part of the comparison.
  EXPECT_EQ(input.value().differenceFrom(canonical.value()), std::nullopt);
  auto written = NrbfWriter::write(input.value());
  ASSERT_TRUE(written.ok()) << written.error().message;
  // Goes further than the graph comparison: it fixes ids, record types and order, and shows that
  // nothing of the input's own layout leaks into the output.
  EXPECT_EQ(written.value(), c.canonical);
}

// The name is a const char* in this struct, so it is wrapped to return the std::string gtest
// expects from a naming function.
INSTANTIATE_TEST_SUITE_P(NrbfInputs, NrbfCanonicalForm, ::testing::ValuesIn(canonicalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nrbf
